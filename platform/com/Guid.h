#pragma once
// Globally unique identifiers of classes and interfaces, and their text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    friend constexpr bool operator==(const GUID&, const GUID&) = default;
    friend constexpr auto operator<=>(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

namespace guid_detail {

constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `digits` hex digits at `pos`; nullopt when any is not a hex digit.
constexpr std::optional<std::uint32_t> ReadHex(std::string_view text, std::size_t pos, std::size_t digits) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const int digit = HexDigit(text[pos + i]);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

}  // namespace guid_detail

// Parses the braced text form, hex digits in either case; nullopt for anything else.
constexpr std::optional<GUID> ParseGuid(std::string_view text) {
    using guid_detail::ReadHex;
    constexpr std::string_view shape = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    if (text.size() != shape.size()) return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] != 'X' && text[i] != shape[i]) return std::nullopt;
    }
    const auto data1 = ReadHex(text, 1, 8);
    const auto data2 = ReadHex(text, 10, 4);
    const auto data3 = ReadHex(text, 15, 4);
    if (!data1 || !data2 || !data3) return std::nullopt;
    GUID guid;
    guid.Data1 = *data1;
    guid.Data2 = static_cast<std::uint16_t>(*data2);
    guid.Data3 = static_cast<std::uint16_t>(*data3);
    constexpr std::size_t byteOffsets[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (std::size_t i = 0; i < 8; ++i) {
        const auto byte = ReadHex(text, byteOffsets[i], 2);
        if (!byte) return std::nullopt;
        guid.Data4[i] = static_cast<std::uint8_t>(*byte);
    }
    return guid;
}

// For identifiers written in the source: a malformed literal fails to compile.
consteval GUID MakeGuid(std::string_view text) {
    const auto guid = ParseGuid(text);
    if (!guid) throw std::invalid_argument("malformed GUID literal");
    return *guid;
}

// The braced text form with upper-case digits.
std::string GuidToString(const GUID& guid);

inline constexpr GUID GUID_NULL{};
inline constexpr IID IID_NULL{};
