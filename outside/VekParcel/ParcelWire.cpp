/*
 * Builds and parses the framed units of the parcel stream. Encode writes a kind byte, the body
 * length as four little-endian bytes, then the body. JoinFields and SplitFields pack control
 * fields with NUL separators. UnitReader collects raw stream bytes in its buffer and hands out
 * complete units in arrival order; once a header announces a body beyond kMaxBody it stays broken
 * and yields nothing more.
 */
#include "ParcelWire.h"

#include <charconv>

namespace parcel_wire {

std::string Encode(char kind, std::string_view body) {
    std::string unit(kHeaderBytes, '\0');
    unit[0] = kind;
    const auto length = static_cast<std::uint32_t>(body.size());
    // Byte i holds bits 8i to 8i+7, so a 300-byte body gives header bytes 0x2C, 0x01, 0, 0 after
    // the kind.
    for (int i = 0; i < 4; ++i) unit[1 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    unit.append(body);
    return unit;
}

std::string JoinFields(std::initializer_list<std::string_view> fields) {
    std::string body;
    bool first = true;
    for (const std::string_view field : fields) {
        // A separator goes before every field but the first, so {"a", "", "b"} becomes a\0\0b.
        if (!first) body.push_back('\0');
        first = false;
        body.append(field);
    }
    return body;
}

std::vector<std::string> SplitFields(std::string_view body) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = body.find('\0', start);
        // An empty body still yields one empty field, and a trailing NUL yields a trailing empty
        // field.
        fields.emplace_back(body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

std::optional<std::int64_t> ParseNumber(std::string_view text) {
    std::int64_t value = 0;
    // from_chars accepts a leading minus, so this digit test is what rejects "-5"; it also rejects
    // "+5" and leading spaces.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters, as in "12x", and values beyond the int64 range both give nullopt.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void UnitReader::Feed(std::string_view bytes) { buffer_.append(bytes); }

namespace {

std::uint32_t BodyLength(const std::string& buffer) {
    std::uint32_t length = 0;
    // Callers check for kHeaderBytes first; bytes are read unsigned so 0xFF adds 255 rather than
    // sign-extending.
    for (int i = 0; i < 4; ++i) length |= std::uint32_t(static_cast<unsigned char>(buffer[1 + i])) << (8 * i);
    return length;
}

}  // namespace

bool UnitReader::HasUnit() const {
    if (broken_ || buffer_.size() < kHeaderBytes) return false;
    const std::uint32_t length = BodyLength(buffer_);
    // Being const, this cannot set broken_, so an oversized announcement reads only as no unit
    // until Next marks it.
    return length <= kMaxBody && buffer_.size() >= kHeaderBytes + length;
}

std::optional<Unit> UnitReader::Next() {
    if (broken_ || buffer_.size() < kHeaderBytes) return std::nullopt;
    const std::uint32_t length = BodyLength(buffer_);
    if (length > kMaxBody) {
        broken_ = true;
        return std::nullopt;
    }
    if (buffer_.size() < kHeaderBytes + length) return std::nullopt;
    Unit unit{buffer_[0], buffer_.substr(kHeaderBytes, length)};
    buffer_.erase(0, kHeaderBytes + length);
    return unit;
}

}  // namespace parcel_wire
