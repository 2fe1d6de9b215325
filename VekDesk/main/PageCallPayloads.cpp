#include "main/PageCallPayloads.h"

#include "CFrameWriter.h"
#include "chat/ChatPayloads.h"
#include "MsgCodes.h"

namespace {

// Addressee, key and separator: what every page frame starts with.
CFrameWriter Headed(std::int32_t number, const char* visitorKey) {
    CFrameWriter payload(PageCallPayloads::BUFFER_BYTES);
    payload.AppendInt32(number);
    payload.AppendKey(ChatPayloads::Key(visitorKey));
    payload.AppendByte(FIELD_SEPARATOR);
    return payload;
}

}  // namespace

std::string PageCallPayloads::Supervise(std::int32_t addressee, const char* visitorKey, std::string_view chatId,
                                        int mode) {
    CFrameWriter payload = Headed(addressee, visitorKey);
    constexpr int kModeBytes = 2;
    ChatPayloads::AppendCut(payload, chatId, kModeBytes);
    payload.AppendByte(FIELD_SEPARATOR);
    payload.AppendByte(mode == 0 ? '0' : '1');
    return ChatPayloads::Bytes(payload);
}

std::string PageCallPayloads::Interrupt(std::int32_t webId, const char* visitorKey, std::string_view userId,
                                        std::string_view chatId) {
    CFrameWriter payload = Headed(webId, visitorKey);
    constexpr int kSeparatorBytes = 1;
    ChatPayloads::AppendCut(payload, userId, kSeparatorBytes);
    payload.AppendByte(FIELD_SEPARATOR);
    ChatPayloads::AppendCut(payload, chatId);
    return ChatPayloads::Bytes(payload);
}
