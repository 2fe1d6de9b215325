#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace sys {

// Code page 936 (GBK, as Windows has it) <-> wide text, through glibc iconv.
// The 8-bit side is raw GBK bytes in a std::string. Conversion never fails:
// a byte sequence that is not GBK becomes U+FFFD (one per bad byte), and a wide
// character that GBK cannot hold becomes '?'.
class Gbk {
public:
    static std::string FromWide(std::wstring_view text);
    static std::wstring ToWide(std::string_view gbk);

    // Bytes of the GBK form of the text (what CUtility::GetStringLen counts).
    static std::size_t ByteLength(std::wstring_view text);

    // The longest prefix of at most maxBytes bytes that ends on a whole GBK
    // character: a double-byte character is never cut in half.
    static std::string CutToBytes(std::string_view gbk, std::size_t maxBytes);
    // The longest suffix of at most maxBytes bytes that starts on a whole GBK
    // character, where the characters are counted from the text's start.
    static std::string TailToBytes(std::string_view gbk, std::size_t maxBytes);

    // The longest prefix of the text whose GBK form fits in maxBytes bytes.
    static std::wstring CutWideToBytes(std::wstring_view text, std::size_t maxBytes);

    // Bytes of the GBK character that starts at gbk[pos] (1 or 2; 1 for a
    // byte that starts no valid double-byte character). pos < gbk.size().
    static std::size_t CharLength(std::string_view gbk, std::size_t pos);
};

}  // namespace sys
