#pragma once
// The fields of frame payloads as tests write them: a little-endian int32,
// and a visitor key in its 32-byte field.
#include <cstdint>
#include <string>
#include <string_view>

inline std::string Int32(std::int32_t value) {
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

inline std::string Key(std::string_view key) {
    std::string padded(key);
    padded.resize(32, '\0');
    return padded;
}
