/*
 * Tests the BSTR functions. The length is kept apart from the text, so embedded NULs survive, and
 * a NUL follows the last character. A 32-bit byte count sits just before the characters. Null
 * inputs and an oversized length are also checked.
 */
#include "Bstr.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

struct BstrCase {
    const wchar_t* text;
    // The number of characters to copy, which may pass embedded NULs.
    UINT length;
};

TEST(ComBstr, KeepsLengthEmbeddedNulsAndTerminator) {
    const BstrCase cases[] = {
        {L"", 0},
        {L"abc", 3},
        {L"a\0b\0c", 5},
        {L"\0", 1},
        {L"客服在线", 4},
    };
    for (const auto& c : cases) {
        BSTR text = SysAllocStringLen(c.text, c.length);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(SysStringLen(text), c.length);
        EXPECT_EQ(std::wstring(text, SysStringLen(text)), std::wstring(c.text, c.length));
        EXPECT_EQ(text[c.length], L'\0');
        std::uint32_t prefix = 0;
        // memcpy reads the prefix without assuming alignment. For example, "abc" gives 3 *
        // sizeof(wchar_t).
        std::memcpy(&prefix, reinterpret_cast<const char*>(text) - sizeof prefix, sizeof prefix);
        EXPECT_EQ(prefix, c.length * sizeof(wchar_t)) << "32-bit byte count before the characters";
        SysFreeString(text);
    }
}

TEST(ComBstr, AllocStringStopsAtTheFirstNul) {
    // With no length given, copying stops at the first NUL, giving 2.
    BSTR text = SysAllocString(L"ab\0cd");
    EXPECT_EQ(SysStringLen(text), 2u);
    SysFreeString(text);
}

TEST(ComBstr, NullInputs) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
    // A null source with a length allocates that many zeroed characters.
    BSTR zeroed = SysAllocStringLen(nullptr, 3);
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(SysStringLen(zeroed), 3u);
    EXPECT_EQ(std::wstring(zeroed, 3), std::wstring(3, L'\0'));
    SysFreeString(zeroed);
}

TEST(ComBstr, RefusesALengthWhoseByteCountDoesNotFit) {
    // 0x40000000 characters times sizeof(wchar_t) is at least 2^31 bytes, and the call must return
    // null instead of allocating.
    EXPECT_EQ(SysAllocStringLen(L"x", 0x40000000u), nullptr);
}

}  // namespace
