/*
 * Builds an upload buffer: the user id as 4 little-endian bytes, then the own name, 0x02, the peer
 * name, 0x02 and the conversation. The buffer is SPARE_BYTES larger than the conversation, and
 * make_unique zero-fills it.
 */
#include "chat/UploadBuffer.h"

#include <cstring>
#include <string>

#include "Gbk.h"
#include "MsgCodes.h"

namespace {

constexpr std::size_t kUploadIdBytes = 4;
constexpr std::size_t kSeparatorsAndNul = 3;
constexpr std::size_t kNameRoom = UploadBuffer::SPARE_BYTES - kUploadIdBytes - kSeparatorsAndNul;

}  // namespace

UploadBuffer::Made UploadBuffer::Make(std::int32_t userId, std::string_view ownName, std::string_view peerName,
                                      std::string_view conversation) {
    // The own name gets at most half the name room, and the peer name gets whatever is left. With
    // the id and separators, the written bytes stay at least one byte short of the buffer, so a
    // zero byte always follows the text.
    const std::string own = sys::Gbk::CutToBytes(ownName, kNameRoom / 2);
    const std::string peer = sys::Gbk::CutToBytes(peerName, kNameRoom - own.size());
    Made made;
    made.size = conversation.size() + SPARE_BYTES;
    made.bytes = std::make_unique<char[]>(made.size);
    const auto bits = static_cast<std::uint32_t>(userId);
    for (std::size_t i = 0; i < kUploadIdBytes; ++i) made.bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    const std::string text = own + FIELD_SEPARATOR + peer + FIELD_SEPARATOR + std::string(conversation);
    std::memcpy(made.bytes.get() + kUploadIdBytes, text.data(), text.size());
    return made;
}
