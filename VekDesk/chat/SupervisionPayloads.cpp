/*
 * Builds the supervision copy of a chat line in a 2048-byte CFrameWriter.
 */
#include "chat/SupervisionPayloads.h"

#include "CFrameWriter.h"
#include "chat/ChatPayloads.h"
#include "MsgCodes.h"

std::string SupervisionPayloads::Chat(std::int32_t addressee, const char* visitorKey, std::string_view chatId,
                                      std::string_view name, std::string_view time, std::string_view line) {
    CFrameWriter payload(CHAT_BUFFER_BYTES);
    payload.AppendInt32(addressee);
    payload.AppendKey(ChatPayloads::Key(visitorKey));
    payload.AppendByte(FIELD_SEPARATOR);
    constexpr int kSeparatorsAfterChatId = 3;
    // Each text reserves the separators still to follow it (3, 2, then 1), and the line takes
    // whatever room is left.
    ChatPayloads::AppendCut(payload, chatId, kSeparatorsAfterChatId);
    payload.AppendByte(FIELD_SEPARATOR);
    ChatPayloads::AppendCut(payload, name, kSeparatorsAfterChatId - 1);
    payload.AppendByte(FIELD_SEPARATOR);
    ChatPayloads::AppendCut(payload, time, kSeparatorsAfterChatId - 2);
    payload.AppendByte(FIELD_SEPARATOR);
    ChatPayloads::AppendCut(payload, line);
    return ChatPayloads::Bytes(payload);
}
