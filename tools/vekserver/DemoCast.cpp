/*
 * Plays a demo on a QTimer. Every period, Tick takes one step of a six-step round for the current
 * visitor. The steps send every operator a chat request, typing, a line, a left message and a
 * bulletin, then move a played colleague. It also listens to VekServer::FrameFromOperator and,
 * after 1.5 s, answers operators' lines to colleagues 1004 and 1005 and to played visitors.
 * typedTo_ links the two: a typing notice from an operator arms one answer from that visitor, and
 * the operator's next line to it uses the answer up.
 */
#include "DemoCast.h"

#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <array>

#include "MsgCodes.h"
#include "ServerPayloads.h"
#include "ServerText.h"
#include "StoreRecords.h"
#include "VekServer.h"
#include "WireFrame.h"

namespace {

constexpr std::array<int, 2> kPlayedColleagues = {1004, 1005};
constexpr int kBulletinSender = 1001;
constexpr int kReplyDelayMs = 1500;
constexpr unsigned kStepsPerVisitor = 6;

// What the played colleagues do, one move per round: busy, away, off and on again.
struct ColleagueMove {
    int userId;
    int state;
};
// One move runs at the sixth step of each round, in order by round, wrapping after five rounds.
constexpr ColleagueMove kColleagueMoves[] = {{1004, 2}, {1005, 3}, {1004, 0}, {1004, 1}, {1005, 1}};

// What the played visitors and colleagues say, in turn.
const char* const kVisitorLines[] = {"你好，请问这个产品什么时候发货？", "好的，运费怎么算？", "可以开发票吗？",
                                     "明白了，谢谢！"};
const char* const kColleagueLines[] = {"收到，马上处理。", "好的，我看一下。", "这个客户我来跟进。"};

const char* const kSourcePage = "http://www.example.com/products.html";

std::string JoinedFields(std::initializer_list<std::string> fields) {
    std::string text;
    for (const std::string& field : fields) {
        if (!text.empty()) text.push_back(FIELD_SEPARATOR);
        text.append(field);
    }
    return text;
}

}  // namespace

// The table is static, so the Visitor pointers kept in typedTo_ and captured by reply timers stay
// valid for the program's life.
static const DemoCast::Visitor kVisitors[] = {
    {1, "V1001", "北京访客"},
    {2, "V1002", "上海访客"},
    {3, "V1003", "广州访客"},
};

DemoCast::DemoCast(VekServer& server, int periodMs, std::string visitorAddress)
    : server_(server), visitorAddress_(std::move(visitorAddress)) {
    // Both played colleagues start in state 1, the state the move cycle returns them to.
    for (const int colleague : kPlayedColleagues) server_.SetSimulatedState(colleague, 1);
    connect(&server_, &VekServer::FrameFromOperator, this, &DemoCast::AnswerOperator);
    connect(&timer_, &QTimer::timeout, this, &DemoCast::Tick);
    timer_.start(periodMs);
}

void DemoCast::Tick() {
    // With 6 steps a round, step_ 13 is round 2, move 1, so the third visitor types. round also
    // indexes the colleague moves.
    const unsigned round = step_ / kStepsPerVisitor;
    const Visitor& visitor = kVisitors[round % std::size(kVisitors)];
    const std::string name = ServerText::Gbk(visitor.name);
    switch (step_++ % kStepsPerVisitor) {
    case 0:
        server_.InjectToAll(MSG_CHAT_REQ, VisitorHead(visitor) + PaddedKey(visitor.key) +
                                                  JoinedFields({kSourcePage, name, visitorAddress_}));
        break;
    case 1:
        VisitorTypes(visitor, kEveryOperator, true);
        break;
    case 2:
        VisitorReplies(visitor, kEveryOperator);
        break;
    case 3:
        server_.InjectToAll(MSG_GET_LEAVE_WORD,
                            JoinedFields({QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString(),
                                          name, "guest@example.com", "010-12345678",
                                          ServerText::Gbk("请尽快回电，谢谢。")}));
        break;
    case 4:
        server_.InjectToAll(MSG_BULLETIN, ServerPayloads::FromColleague(
                                              kBulletinSender, ServerText::Gbk("今天下午三点开会。") + FIELD_SEPARATOR));
        break;
    default: {
        const ColleagueMove& move = kColleagueMoves[round % std::size(kColleagueMoves)];
        MoveColleague(move.userId, move.state);
        break;
    }
    }
}

// A colleague who logged on for real keeps the state he chose.
void DemoCast::MoveColleague(int userId, int state) {
    const std::vector<int> online = server_.OnlineUsers();
    if (std::find(online.begin(), online.end(), userId) != online.end()) return;
    server_.SetSimulatedState(userId, state);
}

// A played colleague or visitor types for a while, answers, and stops typing.
void DemoCast::AnswerOperator(int userId, qint16 code, const QByteArray& payload) {
    const std::string_view bytes(payload.constData(), static_cast<std::size_t>(payload.size()));
    if (code == MSG_CHAT_USER) AnswerColleagueLine(userId, bytes);
    if (code == MSG_INPUT_STATE_WEB) NoteTyping(userId, bytes);
    if (code == MSG_CHAT_WEB) AnswerVisitorLine(userId, bytes);
}

void DemoCast::AnswerColleagueLine(int userId, std::string_view payload) {
    // The first int32 is the addressed colleague. Lines to anyone but 1004 and 1005 get no answer.
    if (payload.size() < 4) return;
    const int colleague = WireFrame::ReadInt32(payload, 0);
    if (std::find(kPlayedColleagues.begin(), kPlayedColleagues.end(), colleague) == kPlayedColleagues.end()) return;
    ColleagueTypes(colleague, userId, true);
    // Because singleShot is given this as its context, the reply is dropped if the DemoCast is
    // destroyed before the delay ends.
    QTimer::singleShot(kReplyDelayMs, this, [this, colleague, userId] {
        ColleagueReplies(colleague, userId);
        ColleagueTypes(colleague, userId, false);
    });
}

// The operator's typing notice: int32 site, the flag, key[32].
void DemoCast::NoteTyping(int userId, std::string_view payload) {
    constexpr std::size_t kFlagAt = 4;
    // Only a '1' flag with a full key arms an answer. A '0' notice leaves an earlier armed answer
    // in place.
    if (payload.size() < kFlagAt + 1 + VISITOR_KEY_BYTES || payload[kFlagAt] != '1') return;
    if (const Visitor* visitor = FindVisitor(payload.substr(kFlagAt + 1, VISITOR_KEY_BYTES))) {
        typedTo_.insert({userId, visitor});
    }
}

// Only a line the operator typed since the visitor's last answer is
// answered. The quick reply of an absent operator and the timed auto-replies
// go out without typing; answering them made every conversation answer
// itself for ever.
void DemoCast::AnswerVisitorLine(int userId, std::string_view payload) {
    if (payload.size() < 4 + VISITOR_KEY_BYTES) return;
    // The key sits right after the int32 site, as in MSG_CHAT_WEB out.
    const Visitor* visitor = FindVisitor(payload.substr(4, VISITOR_KEY_BYTES));
    // erase returns 0 when no typing notice armed this operator and visitor. Otherwise it disarms
    // the pair, so the next line needs new typing.
    if (!visitor || typedTo_.erase({userId, visitor}) == 0) return;
    VisitorTypes(*visitor, userId, true);
    QTimer::singleShot(kReplyDelayMs, this, [this, visitor, userId] {
        VisitorReplies(*visitor, userId);
        VisitorTypes(*visitor, userId, false);
    });
}

void DemoCast::ColleagueReplies(int colleagueId, int operatorId) {
    std::string line;
    WireFrame::AppendInt32(line, operatorId);
    // replies_ is shared with the visitor replies, so each cycle of lines advances the other.
    line += TimeHeader() + ServerText::Gbk(kColleagueLines[replies_++ % std::size(kColleagueLines)]);
    server_.Inject(operatorId, MSG_CHAT_USER, ServerPayloads::FromColleague(colleagueId, line));
}

void DemoCast::ColleagueTypes(int colleagueId, int operatorId, bool typing) {
    std::string notice;
    WireFrame::AppendInt32(notice, operatorId);
    // The part in front of the colleague's id is the addressed operator's id, then '1' or '0'.
    notice.push_back(typing ? '1' : '0');
    server_.Inject(operatorId, MSG_INPUT_STATE_USER, ServerPayloads::FromColleague(colleagueId, notice));
}

void DemoCast::VisitorReplies(const Visitor& visitor, int operatorId) {
    const std::string line = TimeHeader() + ServerText::Gbk(kVisitorLines[replies_++ % std::size(kVisitorLines)]);
    ToOperator(operatorId, MSG_CHAT_WEB,
               VisitorHead(visitor) + "1" +
                   JoinedFields({line, ServerText::Gbk(visitor.name), visitorAddress_, visitor.key, kSourcePage}));
}

void DemoCast::VisitorTypes(const Visitor& visitor, int operatorId, bool typing) {
    ToOperator(operatorId, MSG_INPUT_STATE_WEB, SiteHead(visitor) + (typing ? "1" : "0") + PaddedKey(visitor.key));
}

void DemoCast::ToOperator(int operatorId, std::int16_t code, const std::string& payload) {
    // kEveryOperator sends to everyone through InjectToAll. Any other id goes to that operator
    // alone.
    if (operatorId == kEveryOperator) return server_.InjectToAll(code, payload);
    server_.Inject(operatorId, code, payload);
}

std::string DemoCast::SiteHead(const Visitor& visitor) {
    std::string head;
    WireFrame::AppendInt32(head, visitor.siteId);
    // Four zero bytes after the site id fill the slot before the key.
    head.append(4, '\0');
    return head;
}

std::string DemoCast::VisitorHead(const Visitor& visitor) { return SiteHead(visitor) + PaddedKey(visitor.key); }

std::string DemoCast::PaddedKey(const char* key) {
    std::string padded(key);
    // Keys are zero-padded or cut to VISITOR_KEY_BYTES so they compare equal to the fixed-size
    // keys in payloads.
    padded.resize(VISITOR_KEY_BYTES, '\0');
    return padded;
}

std::string DemoCast::TimeHeader() { return QTime::currentTime().toString("HH:mm:ss").toStdString() + "\n"; }

const DemoCast::Visitor* DemoCast::FindVisitor(std::string_view key) {
    for (const Visitor& visitor : kVisitors) {
        // Each table key is padded again on every lookup.
        if (PaddedKey(visitor.key) == key) return &visitor;
    }
    return nullptr;
}
