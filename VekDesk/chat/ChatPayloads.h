#pragma once
// The payloads a chat page sends: lines to a colleague, a visitor or a
// multi-person conversation, typing notices, and leaving a conversation.
// Lines are GBK with their header already in front. A payload never grows
// past its buffer: a text that does not fit is cut at a whole GBK character.
#include <optional>
#include <string>
#include <string_view>

#include "StoreRecords.h"

class CFrameWriter;

class ChatPayloads {
public:
    static constexpr int LINE_BUFFER_BYTES = 2048;
    static constexpr int GROUP_QUIT_BUFFER_BYTES = 1024;

    // MSG_CHAT_USER: user id, the line.
    static std::string ToUser(std::int32_t userId, std::string_view line);
    // MSG_CHAT_WEB: site, key, state digit, the line, then the visitor's
    // name, third request text, second key (its 32-byte field) and first
    // request text, each after 0x02. The line comes first; the visitor's
    // texts take what room is left.
    static std::string ToWeb(const strWebInfo& visitor, std::string_view line);
    // MSG_CHAT_GROUP: group id, the line, 0x02, every member id. Nothing when
    // the members alone do not fit.
    static std::optional<std::string> ToGroup(const strGroupInfo& group, std::string_view line);
    // MSG_GROUP_QUIT: group id, every member id. Nothing when they do not fit.
    static std::optional<std::string> GroupQuit(const strGroupInfo& group);

    // MSG_INPUT_STATE_USER and MSG_INPUT_STATE_WEB.
    static std::string TypingToUser(std::int32_t userId, bool typing);
    static std::string TypingToWeb(const strWebInfo& visitor, bool typing);

    // As much of the text as fits, cut at a whole GBK character, keeping
    // `reserve` bytes free.
    static void AppendCut(CFrameWriter& payload, std::string_view text, int reserve = 0);
    static std::string Bytes(const CFrameWriter& payload);
    // The visitor key of a record, up to its NUL.
    static std::string_view Key(const char* key);

private:
    static std::optional<std::string> WithMembers(CFrameWriter& payload, const strGroupInfo& group);
};
