#include "CFrameReader.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int CODE_BYTES = 2;
constexpr int PAYLOAD_FROM_CODE = CFrameReader::PAYLOAD_OFFSET - CFrameReader::CODE_OFFSET;
}  // namespace

CFrameReader::CFrameReader(const char* codeField, int length, CodeFieldStart)
    : codeField_(codeField), length_(codeField && length > 0 ? length : 0) {}

CFrameReader::CFrameReader(const char* frame, int length)
    : CFrameReader(length > CODE_OFFSET ? frame + CODE_OFFSET : nullptr, length - CODE_OFFSET, CodeFieldStart{}) {}

CFrameReader CFrameReader::FromCodeField(const char* codeField, int length) {
    return CFrameReader(codeField, length, CodeFieldStart{});
}

bool CFrameReader::HasCode() const { return length_ >= CODE_BYTES; }

short CFrameReader::Code() const {
    if (!HasCode()) return 0;
    const auto low = static_cast<unsigned char>(codeField_[0]);
    const auto high = static_cast<unsigned char>(codeField_[1]);
    return static_cast<short>(static_cast<std::uint16_t>(low | (high << 8)));
}

int CFrameReader::PayloadLength() const { return std::max(0, length_ - PAYLOAD_FROM_CODE); }

const char* CFrameReader::Payload() const { return HasCode() ? codeField_ + PAYLOAD_FROM_CODE : nullptr; }

bool CFrameReader::HasPayload(int bytes) const { return bytes >= 0 && PayloadLength() >= bytes; }

std::optional<char> CFrameReader::ByteAt(int offset) const {
    if (offset < 0 || !HasPayload(offset + 1)) return std::nullopt;
    return Payload()[offset];
}

std::optional<std::int32_t> CFrameReader::Int32At(int offset) const {
    if (offset < 0 || !HasPayload(offset + 4)) return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(Payload() + offset);
    const std::uint32_t value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> CFrameReader::SenderId() const { return Int32At(0); }

bool CFrameReader::KeyAt(int offset, char (&key)[VISITOR_KEY_SIZE]) const {
    std::memset(key, 0, sizeof key);
    if (offset < 0 || !HasPayload(offset + VISITOR_KEY_BYTES)) return false;
    const char* field = Payload() + offset;
    std::memcpy(key, field, strnlen(field, VISITOR_KEY_BYTES));
    return true;
}

std::string_view CFrameReader::BytesFrom(int offset) const {
    if (offset < 0 || offset >= PayloadLength()) return {};
    return std::string_view(Payload() + offset, static_cast<size_t>(PayloadLength() - offset));
}

std::string_view CFrameReader::TextFrom(int offset) const {
    const std::string_view bytes = BytesFrom(offset);
    return bytes.substr(0, bytes.find('\0'));
}

std::vector<std::string_view> CFrameReader::Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}
