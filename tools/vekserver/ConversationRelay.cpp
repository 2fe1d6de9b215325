#include "ConversationRelay.h"

#include <QTime>
#include <QtGlobal>

#include "CFrameReader.h"
#include "MsgCodes.h"
#include "ServerText.h"
#include "VekServer.h"
#include "VisitorRequests.h"
#include "WireFrame.h"

namespace {

constexpr std::size_t kKeyBytes = 32;
// MSG_DIVERT: int32 site, int32 target, key, then the texts.
constexpr std::size_t kDivertKeyAt = 8;
constexpr std::size_t kDivertTextAt = kDivertKeyAt + kKeyBytes;
// MSG_BLOCK_WEB, MSG_INTERRUPT_DIALOG, MSG_CHAT_WEB out: int32 site, key.
constexpr std::size_t kVisitorKeyAt = 4;
// MSG_CHAT_WEB out: the state digit, then the line.
constexpr std::size_t kOutLineAt = kVisitorKeyAt + kKeyBytes + 1;
// MSG_CHAT_REQ and MSG_CHAT_WEB in: int32 site, 4 bytes, key.
constexpr std::size_t kInKeyAt = 8;
constexpr char kField = 0x02;

std::string Field(const std::vector<std::string_view>& fields, std::size_t index) {
    return index < fields.size() ? std::string(fields[index]) : std::string();
}

// The words of a line, without the time header in front of them.
std::string_view Words(std::string_view line) {
    line = line.substr(0, line.find(kField));
    const std::size_t lineBreak = line.find('\n');
    return lineBreak == std::string_view::npos ? line : line.substr(lineBreak + 1);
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
    default: return false;
    }
}

void ConversationRelay::Passing(std::int16_t code, std::string_view payload) {
    if ((code == MSG_CHAT_REQ || code == MSG_CHAT_WEB) && payload.size() >= kInKeyAt + kKeyBytes)
        visitors_.Learn(VisitorRequests::KeyAt(payload, kInKeyAt), WireFrame::ReadInt32(payload, 0));
}

bool ConversationRelay::HasKey(std::string_view payload, std::size_t offset, int senderId, const char* what) {
    if (payload.size() >= offset + kKeyBytes) return true;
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
    const std::vector<std::string_view> texts = CFrameReader::Split(payload.substr(kDivertTextAt), kField);
    const std::string name = Field(texts, 1);
    const std::string thirdText = Field(texts, 2);
    if (!server_.Inject(targetId, MSG_CHAT_REQ, requests_.ChatRequest(key, siteId, name, thirdText))) {
        qWarning("vekserver: hand-over of %s by operator %d to %d, who is not logged on; dropped", key.c_str(),
                 senderId, targetId);
        return;
    }
    const std::string header = QTime::currentTime().toString("HH:mm:ss").toStdString() + "\n" +
                               ServerText::Gbk("系统消息：坐席" + std::to_string(senderId) + "转来的对话，今天的记录：\r\n");
    server_.Inject(targetId, MSG_CHAT_WEB,
                   VisitorRequests::Head(siteId, key) + "1" + header + Field(texts, 0) + kField + name + kField +
                       thirdText + kField + kField);
    visitors_.Hear(key, "handed over by " + std::to_string(senderId) + " to " + std::to_string(targetId));
}

void ConversationRelay::Block(int senderId, std::string_view payload) {
    if (!HasKey(payload, kVisitorKeyAt, senderId, "block")) return;
    visitors_.Hear(VisitorRequests::KeyAt(payload, kVisitorKeyAt), "blocked by " + std::to_string(senderId));
}

void ConversationRelay::End(int senderId, std::string_view payload) {
    if (!HasKey(payload, kVisitorKeyAt, senderId, "end of a conversation")) return;
    visitors_.Hear(VisitorRequests::KeyAt(payload, kVisitorKeyAt), "ended by " + std::to_string(senderId));
}

void ConversationRelay::LineToVisitor(int senderId, std::string_view payload) {
    if (!HasKey(payload, kVisitorKeyAt, senderId, "line to a visitor") || payload.size() < kOutLineAt) return;
    const std::string key = VisitorRequests::KeyAt(payload, kVisitorKeyAt);
    visitors_.Learn(key, WireFrame::ReadInt32(payload, 0));
    visitors_.Hear(key, "line " + std::to_string(senderId) + " " + ServerText::Utf8(Words(payload.substr(kOutLineAt))));
}
