/*
 * Builds call and remote-assistance payloads in writers sized exactly to them: 4 bytes for a
 * colleague and VISITOR_BYTES for a visitor.
 */
#include "chat/TalkPayloads.h"

#include "CFrameWriter.h"
#include "chat/ChatPayloads.h"

std::string TalkPayloads::Colleague(std::int32_t id) {
    CFrameWriter payload(4);
    payload.AppendInt32(id);
    return ChatPayloads::Bytes(payload);
}

std::string TalkPayloads::Visitor(std::int32_t number, std::string_view key) {
    CFrameWriter payload(VISITOR_BYTES);
    payload.AppendInt32(number);
    payload.AppendKey(key);
    return ChatPayloads::Bytes(payload);
}
