/*
 * Tests GUID text handling. ParseGuid gives an empty result for malformed text, MakeGuid builds a
 * GUID from text in a constant expression, and GuidToString writes braces and uppercase hex. GUIDs
 * also compare for equality and order.
 */
#include "Guid.h"

#include <gtest/gtest.h>

namespace {

constexpr GUID kSample = MakeGuid("{A43945BA-9BE8-409C-9C9C-5833E23238CA}");

TEST(ComGuid, ParsesEveryFieldInEitherCase) {
    const auto parsed = ParseGuid("{a43945ba-9be8-409c-9c9c-5833e23238ca}");
    ASSERT_TRUE(parsed);
    // Data1 to Data3 come from the first three groups as numbers, and Data4 from the last two
    // groups byte by byte in text order.
    EXPECT_EQ(parsed->Data1, 0xA43945BAu);
    EXPECT_EQ(parsed->Data2, 0x9BE8);
    EXPECT_EQ(parsed->Data3, 0x409C);
    const std::uint8_t data4[8] = {0x9C, 0x9C, 0x58, 0x33, 0xE2, 0x32, 0x38, 0xCA};
    EXPECT_TRUE(std::equal(std::begin(data4), std::end(data4), parsed->Data4));
    EXPECT_EQ(*parsed, kSample);
}

TEST(ComGuid, FormatsInUpperCaseAndParsesBack) {
    EXPECT_EQ(GuidToString(kSample), "{A43945BA-9BE8-409C-9C9C-5833E23238CA}");
    EXPECT_EQ(GuidToString(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");
    const GUID edge = MakeGuid("{FFFFFFFF-0000-FFFF-00FF-FF00000000FF}");
    // Groups of all-zero and all-F digits must survive formatting and parsing back.
    EXPECT_EQ(ParseGuid(GuidToString(edge)), edge);
}

TEST(ComGuid, RefusesMalformedText) {
    // Each entry breaks one rule: a missing brace, trailing text, a short or long group, a wrong
    // separator, a non-hex digit, or a sign.
    const char* malformed[] = {
        "",
        "A43945BA-9BE8-409C-9C9C-5833E23238CA",
        "{A43945BA-9BE8-409C-9C9C-5833E23238CA",
        "{A43945BA-9BE8-409C-9C9C-5833E23238CA}x",
        "{A43945BA-9BE8-409C-9C9C-5833E23238C}",
        "{A43945BA-9BE8-409C-9C9C5833E23238CA0}",
        "{A43945BA 9BE8-409C-9C9C-5833E23238CA}",
        "{G43945BA-9BE8-409C-9C9C-5833E23238CA}",
        "{A43945BA-9BE8-409C-9C9C-5833E23238CG}",
        "(A43945BA-9BE8-409C-9C9C-5833E23238CA)",
        "{+43945BA-9BE8-409C-9C9C-5833E23238CA}",
    };
    for (const char* text : malformed) EXPECT_FALSE(ParseGuid(text)) << text;
}

TEST(ComGuid, ComparesByEveryByte) {
    GUID other = kSample;
    // Flipping one bit in the last byte must change both equality and order.
    other.Data4[7] ^= 1;
    EXPECT_NE(other, kSample);
    EXPECT_TRUE(other < kSample || kSample < other);
    EXPECT_EQ(GUID(kSample), kSample);
}

}  // namespace
