/*
 * Assembles chat frame payloads in a CFrameWriter of fixed capacity and copies out the bytes
 * written. Texts go through AppendCut, which writes as many whole GBK characters as fit while
 * keeping a reserve free for the fields that follow. In the group payloads, a failed append of a
 * separator or member id drops the whole payload.
 */
#include "chat/ChatPayloads.h"

#include <cstring>

#include "CFrameWriter.h"
#include "CUtility.h"
#include "Gbk.h"
#include "MsgCodes.h"

namespace {

// Each member id takes 4 bytes in a group payload.
constexpr int kGroupMemberBytes = 4;
// The count of 0x02 separators that follow the line in a visitor payload.
constexpr int kVisitorSeparators = 4;

// A state outside 0-9 is sent as '0'; example: state 3 gives '3', and state 12 gives '0'.
char Digit(int value) { return static_cast<char>('0' + (value >= 0 && value <= 9 ? value : 0)); }

}  // namespace

std::string ChatPayloads::ToUser(std::int32_t userId, std::string_view line) {
    CFrameWriter payload(LINE_BUFFER_BYTES);
    payload.AppendInt32(userId);
    AppendCut(payload, line);
    return Bytes(payload);
}

std::string ChatPayloads::ToWeb(const strWebInfo& visitor, std::string_view line) {
    CUtility& utility = *CUtility::Instance();
    CFrameWriter payload(LINE_BUFFER_BYTES);
    payload.AppendInt32(visitor.siteId);
    payload.AppendKey(Key(visitor.visitorId));
    payload.AppendByte(Digit(visitor.state));
    // The separators and the fixed-size second key always find their room.
    AppendCut(payload, line, kVisitorSeparators + VISITOR_KEY_BYTES);
    payload.AppendByte(FIELD_SEPARATOR);
    // Each reserve shrinks by one as a separator is written: the line keeps 4 plus the key size
    // free, the name 3, the third request text 2.
    AppendCut(payload, utility.WToC(visitor.displayName), kVisitorSeparators - 1 + VISITOR_KEY_BYTES);
    payload.AppendByte(FIELD_SEPARATOR);
    AppendCut(payload, utility.WToC(visitor.requestField2), kVisitorSeparators - 2 + VISITOR_KEY_BYTES);
    payload.AppendByte(FIELD_SEPARATOR);
    payload.AppendKey(Key(visitor.secondId));
    payload.AppendByte(FIELD_SEPARATOR);
    // The first request text takes whatever room is left, possibly none.
    AppendCut(payload, utility.WToC(visitor.requestField0));
    return Bytes(payload);
}

std::optional<std::string> ChatPayloads::ToGroup(const strGroupInfo& group, std::string_view line) {
    // Example: 3 members reserve 12 bytes, plus 1 for the separator, and the line is cut to leave
    // room for them.
    const int memberBytes = kGroupMemberBytes * static_cast<int>(group.memberIds.size());
    CFrameWriter payload(LINE_BUFFER_BYTES);
    payload.AppendInt32(group.groupId);
    AppendCut(payload, line, 1 + memberBytes);
    // A failed separator means the buffer is full, and then no payload is made.
    if (!payload.AppendByte(FIELD_SEPARATOR)) return std::nullopt;
    return WithMembers(payload, group);
}

std::optional<std::string> ChatPayloads::GroupQuit(const strGroupInfo& group) {
    CFrameWriter payload(GROUP_QUIT_BUFFER_BYTES);
    payload.AppendInt32(group.groupId);
    return WithMembers(payload, group);
}

std::string ChatPayloads::TypingToUser(std::int32_t userId, bool typing) {
    CFrameWriter payload(LINE_BUFFER_BYTES);
    payload.AppendInt32(userId);
    payload.AppendByte(typing ? '1' : '0');
    return Bytes(payload);
}

std::string ChatPayloads::TypingToWeb(const strWebInfo& visitor, bool typing) {
    CFrameWriter payload(LINE_BUFFER_BYTES);
    payload.AppendInt32(visitor.siteId);
    payload.AppendByte(typing ? '1' : '0');
    payload.AppendKey(Key(visitor.visitorId));
    return Bytes(payload);
}

void ChatPayloads::AppendCut(CFrameWriter& payload, std::string_view text, int reserve) {
    // Example: with 100 bytes of room and a reserve of 37, up to 63 bytes are written, cut back to
    // a whole GBK character; room at or below the reserve appends nothing.
    const int room = payload.Room() - reserve;
    if (room > 0) payload.AppendBytes(sys::Gbk::CutToBytes(text, static_cast<std::size_t>(room)));
}

std::optional<std::string> ChatPayloads::WithMembers(CFrameWriter& payload, const strGroupInfo& group) {
    for (const std::int32_t member : group.memberIds) {
        // A member that does not fit drops the whole payload rather than sending part of the list.
        if (!payload.AppendInt32(member)) return std::nullopt;
    }
    return Bytes(payload);
}

// Reads at most VISITOR_KEY_BYTES, so a key that fills its field without a NUL stays bounded.
std::string_view ChatPayloads::Key(const char* key) { return {key, strnlen(key, VISITOR_KEY_BYTES)}; }

std::string ChatPayloads::Bytes(const CFrameWriter& payload) {
    return std::string(payload.Payload(), static_cast<std::size_t>(payload.Length()));
}
