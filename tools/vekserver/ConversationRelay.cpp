/*
 * Turns the operators' conversation orders into frames and visitor-side events. Take dispatches by
 * frame code to one handler per order, and each handler checks that the payload holds its visitor
 * key before reading it. visitors_ records what each visitor heard and the number learned for each
 * key; Passing feeds it from frames bound for operators. supervisions_, keyed by chat id, ties a
 * visitor key to a manager and a serving operator. Supervise adds entries, CopyVisitorLine reads
 * them, and HandOver and End remove them by key.
 */
#include "ConversationRelay.h"

#include <QDateTime>
#include <QTime>
#include <QtGlobal>

#include "CFrameReader.h"
#include "MsgCodes.h"
#include "ServerPayloads.h"
#include "ServerText.h"
#include "StoreRecords.h"
#include "VekServer.h"
#include "VisitorRequests.h"
#include "WireFrame.h"

namespace {

// MSG_DIVERT: int32 site, int32 target, key, then the texts.
constexpr std::size_t kDivertKeyAt = 8;
constexpr std::size_t kDivertTextAt = kDivertKeyAt + VISITOR_KEY_BYTES;
// MSG_BLOCK_WEB, MSG_INTERRUPT_DIALOG, MSG_CHAT_WEB out: int32 site, key.
constexpr std::size_t kVisitorKeyAt = 4;
// MSG_CHAT_WEB out: the state digit, then the line.
constexpr std::size_t kOutLineAt = kVisitorKeyAt + VISITOR_KEY_BYTES + 1;
// MSG_CHAT_REQ and MSG_CHAT_WEB in: int32 site, 4 bytes, key; a line from 41.
constexpr std::size_t kInKeyAt = 8;
// 8 + 32 + 1 = 41: one byte after the key is skipped before the line.
constexpr std::size_t kInLineAt = kInKeyAt + VISITOR_KEY_BYTES + 1;
// MSG_SUPERVISE_USER and MSG_SUPERVISE_CHAT out: int32 addressee, key, 0x02, texts.
constexpr std::size_t kSupervisionKeyAt = 4;
// 4 + 32 + 1 = 37, which is past the key and its 0x02.
constexpr std::size_t kSupervisionTextAt = kSupervisionKeyAt + VISITOR_KEY_BYTES + 1;

// The words of a line, without the time header in front of them.
std::string_view Words(std::string_view line) {
    // Only the first field counts, and the words follow its first line break. So
    // "12:00:01\nhello", then 0x02 and the rest, gives "hello". A line without a break is kept
    // whole.
    line = line.substr(0, line.find(FIELD_SEPARATOR));
    const std::size_t lineBreak = line.find('\n');
    return lineBreak == std::string_view::npos ? line : line.substr(lineBreak + 1);
}

// What follows the `count`-th field separator of a text, whole.

std::string_view AfterFields(std::string_view text, int count) {
    // With | standing for the separator, a count of 3 on "a|b|c|d|e" gives "d|e". If the text has
    // fewer than count separators, the result is an empty view.
    for (int i = 0; i < count; ++i) {
        const std::size_t separator = text.find(FIELD_SEPARATOR);
        if (separator == std::string_view::npos) return {};
        text = text.substr(separator + 1);
    }
    return text;
}

}  // namespace

ConversationRelay::ConversationRelay(VekServer& server, const VisitorRequests& requests)
    : server_(server), requests_(requests) {}

bool ConversationRelay::Take(int senderId, std::int16_t code, std::string_view payload) {
    switch (code) {
    case MSG_DIVERT: HandOver(senderId, payload); return true;
    case MSG_BLOCK_WEB: Block(senderId, payload); return true;
    case MSG_INTERRUPT_DIALOG: End(senderId, payload); return true;
    case MSG_CHAT_WEB: LineToVisitor(senderId, payload); return true;
    case MSG_SUPERVISE_USER: Supervise(senderId, payload); return true;
    case MSG_SUPERVISE_CHAT: CopyLine(senderId, payload); return true;
    default: return false;
    }
}

void ConversationRelay::Passing(int userId, std::int16_t code, std::string_view payload) {
    // A frame too short for the key is ignored here silently, unlike the operators' orders, which
    // log a warning.
    if ((code != MSG_CHAT_REQ && code != MSG_CHAT_WEB) || payload.size() < kInKeyAt + VISITOR_KEY_BYTES) return;
    visitors_.Learn(VisitorRequests::KeyAt(payload, kInKeyAt), WireFrame::ReadInt32(payload, 0));
    if (code == MSG_CHAT_WEB) CopyVisitorLine(userId, payload);
}

bool ConversationRelay::HasKey(std::string_view payload, std::size_t offset, int senderId, const char* what) {
    if (payload.size() >= offset + VISITOR_KEY_BYTES) return true;
    qWarning("vekserver: %s of operator %d too short for its visitor key; dropped", what, senderId);
    return false;
}

// The chosen operator gets the visitor's request, then the transcript as a
// system line of the visitor's, which the client neither logs nor learns.
void ConversationRelay::HandOver(int senderId, std::string_view payload) {
    if (!HasKey(payload, kDivertKeyAt, senderId, "hand-over")) return;
    const std::int32_t siteId = WireFrame::ReadInt32(payload, 0);
    const int targetId = WireFrame::ReadInt32(payload, 4);
    const std::string key = VisitorRequests::KeyAt(payload, kDivertKeyAt);
    const std::vector<std::string_view> texts = ServerText::Fields(payload.substr(kDivertTextAt));
    const std::string name = ServerText::FieldAt(texts, 1);
    const std::string thirdText = ServerText::FieldAt(texts, 2);
    // Inject fails when the target is not logged on. Nothing follows in that case: no transcript,
    // no heard event, and no ending of supervisions.
    if (!server_.Inject(targetId, MSG_CHAT_REQ, requests_.ChatRequest(key, siteId, name, thirdText))) {
        qWarning("vekserver: hand-over of %s by operator %d to %d, who is not logged on; dropped", key.c_str(),
                 senderId, targetId);
        return;
    }
    // The header ends with \r\n so the transcript starts on its own line. The time and \n in front
    // of it have the same layout as the time header that Words skips.
    const std::string header = QTime::currentTime().toString("HH:mm:ss").toStdString() + "\n" +
                               ServerText::Gbk("系统消息：坐席" + std::to_string(senderId) + "转来的对话，今天的记录：\r\n");
    // The transcript is field 0 of the order's texts, followed by the name and the third text. The
    // two trailing separators leave two empty fields.
    server_.Inject(targetId, MSG_CHAT_WEB,
                   VisitorRequests::Head(siteId, key) + "1" + header + ServerText::FieldAt(texts, 0) + FIELD_SEPARATOR +
                       name + FIELD_SEPARATOR + thirdText + FIELD_SEPARATOR + FIELD_SEPARATOR);
    visitors_.Hear(key, "handed over by " + std::to_string(senderId) + " to " + std::to_string(targetId));
    // Supervisions end with the hand-over. Since copies are matched on the serving operator, a
    // manager must supervise again to get the new operator's copies.
    EndSupervisions(key);
}

void ConversationRelay::Block(int senderId, std::string_view payload) {
    if (!HasKey(payload, kVisitorKeyAt, senderId, "block")) return;
    visitors_.Hear(VisitorRequests::KeyAt(payload, kVisitorKeyAt), "blocked by " + std::to_string(senderId));
}

void ConversationRelay::End(int senderId, std::string_view payload) {
    if (!HasKey(payload, kVisitorKeyAt, senderId, "end of a conversation")) return;
    const std::string key = VisitorRequests::KeyAt(payload, kVisitorKeyAt);
    visitors_.Hear(key, "ended by " + std::to_string(senderId));
    EndSupervisions(key);
}

void ConversationRelay::LineToVisitor(int senderId, std::string_view payload) {
    // The second test also needs the state digit. A payload that ends right after the key is
    // dropped without a log line.
    if (!HasKey(payload, kVisitorKeyAt, senderId, "line to a visitor") || payload.size() < kOutLineAt) return;
    const std::string key = VisitorRequests::KeyAt(payload, kVisitorKeyAt);
    visitors_.Learn(key, WireFrame::ReadInt32(payload, 0));
    visitors_.Hear(key, "line " + std::to_string(senderId) + " " + ServerText::Utf8(Words(payload.substr(kOutLineAt))));
}

// ---------------------------------------------------------------- supervision

void ConversationRelay::Supervise(int senderId, std::string_view payload) {
    if (!HasKey(payload, kSupervisionKeyAt, senderId, "supervision")) return;
    const int addressee = WireFrame::ReadInt32(payload, 0);
    const std::string key = VisitorRequests::KeyAt(payload, kSupervisionKeyAt);
    // A payload no longer than the key and its separator yields an empty field list instead of an
    // out-of-range substr.
    const std::string_view fields = payload.size() > kSupervisionTextAt ? payload.substr(kSupervisionTextAt) : "";
    const std::vector<std::string_view> texts = ServerText::Fields(fields);
    // The whole payload, addressee included, is forwarded behind the manager's id. Only a
    // delivered request starts a supervision, keyed by its first text as chat id. A later request
    // with the same chat id replaces the earlier one.
    if (server_.Inject(addressee, MSG_SUPERVISE_USER, ServerPayloads::FromColleague(senderId, payload))) {
        // The aggregate order is key, managerId, servingId: the sender becomes the manager and the
        // addressee the serving operator.
        supervisions_[ServerText::FieldAt(texts, 0)] = Supervision{key, senderId, addressee};
    } else if (visitors_.IsNumberOf(key, addressee)) {
        const char* const how = ServerText::FieldAt(texts, 1) == "1" ? "joined by " : "supervised by ";
        visitors_.Hear(key, how + std::to_string(senderId));
    } else {
        qWarning("vekserver: supervision of %s by operator %d for %d, who is neither logged on nor the visitor",
                 key.c_str(), senderId, addressee);
    }
}

void ConversationRelay::CopyLine(int senderId, std::string_view payload) {
    if (!HasKey(payload, kSupervisionKeyAt, senderId, "supervision copy")) return;
    const int addressee = WireFrame::ReadInt32(payload, 0);
    const std::string key = VisitorRequests::KeyAt(payload, kSupervisionKeyAt);
    if (server_.Inject(addressee, MSG_SUPERVISE_CHAT, ServerPayloads::FromColleague(senderId, payload))) return;
    if (visitors_.IsNumberOf(key, addressee)) {
        const std::string_view texts = payload.size() > kSupervisionTextAt ? payload.substr(kSupervisionTextAt) : "";
        // For texts laid out as CopyVisitorLine builds them (chat id, name, time, words), this
        // picks out the words.
        visitors_.Hear(key, "line " + std::to_string(senderId) + " " + ServerText::Utf8(AfterFields(texts, 3)));
        return;
    }
    qWarning("vekserver: supervision copy of operator %d for %d, who is neither logged on nor the visitor", senderId,
             addressee);
}

// The visitor's line as the managers of the conversation see it: from the
// serving operator, with the visitor's name and the words.
void ConversationRelay::CopyVisitorLine(int servingId, std::string_view payload) {
    const std::string key = VisitorRequests::KeyAt(payload, kInKeyAt);
    // A line that ends at or before offset 41 gives an empty text, and so an empty name and empty
    // words.
    const std::string_view text = payload.size() > kInLineAt ? payload.substr(kInLineAt) : std::string_view();
    const std::string time = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
    // Every supervision of this key held by this serving operator gets its own copy, so two
    // managers each receive one.
    for (const auto& [chatId, supervision] : supervisions_) {
        if (supervision.key != key || supervision.servingId != servingId) continue;
        std::string copy;
        // The copy holds the serving id, the manager id, the key padded to 32 bytes, then the chat
        // id, the visitor's name (field 1 of the line), the time and the words, each after a 0x02.
        WireFrame::AppendInt32(copy, servingId);
        WireFrame::AppendInt32(copy, supervision.managerId);
        std::string paddedKey = key;
        paddedKey.resize(VISITOR_KEY_BYTES, '\0');
        const std::string name = ServerText::FieldAt(ServerText::Fields(text), 1);
        copy += paddedKey + FIELD_SEPARATOR + chatId + FIELD_SEPARATOR + name + FIELD_SEPARATOR + time + FIELD_SEPARATOR +
                std::string(Words(text));
        server_.Inject(supervision.managerId, MSG_SUPERVISE_CHAT, copy);
    }
}

void ConversationRelay::EndSupervisions(const std::string& key) {
    // Removes every chat id of the key, whoever manages or serves it.
    std::erase_if(supervisions_, [&key](const auto& entry) { return entry.second.key == key; });
}
