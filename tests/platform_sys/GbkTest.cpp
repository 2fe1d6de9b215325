/*
 * Checks conversion between wide strings and code page 936 (GBK) bytes. It covers round trips,
 * byte lengths, one U+FFFD for each malformed unit, and '?' for wide characters that GBK cannot
 * hold. It also covers cutting byte strings to a byte limit without splitting a two-byte
 * character. CutToBytes keeps the head and TailToBytes the tail. CutWideToBytes must cut a wide
 * string where the byte cut of its GBK form falls, and CharLength says whether the character at a
 * position takes one byte or two.
 */
#include "Gbk.h"

#include <gtest/gtest.h>

using sys::Gbk;

namespace {

// "呼叫请求来自" in code page 936.
const std::string kCallFromGbk = "\xBA\xF4\xBD\xD0\xC7\xEB\xC7\xF3\xC0\xB4\xD7\xD4";
// "Vek 呼叫 abc" in code page 936.
const std::string kMixedGbk = "Vek \xBA\xF4\xBD\xD0 abc";

struct RoundTrip {
    std::wstring wide;
    std::string gbk;
};

class GbkRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(GbkRoundTrip, ConvertsBothWays) {
    const auto& c = GetParam();
    EXPECT_EQ(Gbk::FromWide(c.wide), c.gbk);
    EXPECT_EQ(Gbk::ToWide(c.gbk), c.wide);
    // ByteLength is expected to equal the size of the converted bytes, with no conversion compared
    // here.
    EXPECT_EQ(Gbk::ByteLength(c.wide), c.gbk.size());
}

INSTANTIATE_TEST_SUITE_P(Texts, GbkRoundTrip,
                         testing::Values(RoundTrip{L"", ""}, RoundTrip{L"abc 123", "abc 123"},
                                         RoundTrip{L"呼叫请求来自", kCallFromGbk},
                                         RoundTrip{L"Vek 呼叫 abc", kMixedGbk},
                                         RoundTrip{L"您好", "\xC4\xFA\xBA\xC3"},
                                         RoundTrip{L"\x20AC", "\x80"},          // the euro sign of code page 936
                                         RoundTrip{L"\x4E02", "\x81\x40"},      // lowest GBK double-byte code
                                         RoundTrip{L"\x02\x03\x04", "\x02\x03\x04"}));  // frame separators

TEST(Gbk, ByteLengthCountsTwoBytesPerChineseCharacter) {
    EXPECT_EQ(Gbk::ByteLength(L"呼叫请求来自"), 12u);
    EXPECT_EQ(Gbk::ByteLength(L"Vek 呼叫 abc"), 12u);
    EXPECT_EQ(Gbk::ByteLength(L"abc"), 3u);
    EXPECT_EQ(Gbk::ByteLength(L""), 0u);
    EXPECT_EQ(Gbk::ByteLength(L"a\U0001F600b"), 3u);  // not in GBK: one '?'
}

struct BadBytes {
    std::string gbk;
    std::wstring wide;
};

class GbkBadSequence : public testing::TestWithParam<BadBytes> {};

// Decoding resumes right after a bad unit. A lead byte followed by a byte that cannot trail loses
// only the lead, so the '0' survives, and a valid pair after a stray byte still decodes.
TEST_P(GbkBadSequence, BecomesReplacementCharacters) { EXPECT_EQ(Gbk::ToWide(GetParam().gbk), GetParam().wide); }

INSTANTIATE_TEST_SUITE_P(Bytes, GbkBadSequence,
                         testing::Values(BadBytes{"\x81", L"\xFFFD"},                  // lead byte alone
                                         BadBytes{"ab\xC4", L"ab\xFFFD"},              // cut short at the end
                                         BadBytes{"a\xFF" "b", L"a\xFFFD" L"b"},       // never a GBK byte
                                         BadBytes{"\x81\x30", L"\xFFFD" L"0"},         // lead, then no trail
                                         BadBytes{"\xC4\xFA\xFF\xC4\xFA", L"您\xFFFD您"},
                                         BadBytes{std::string(3, '\xFF'), L"\xFFFD\xFFFD\xFFFD"}));

TEST(Gbk, WideTextOutsideGbkBecomesQuestionMarks) {
    EXPECT_EQ(Gbk::FromWide(L"a\U0001F600b"), "a?b");
    // A lone surrogate and a value past U+10FFFF are unmappable too, each giving one '?'.
    EXPECT_EQ(Gbk::FromWide(std::wstring{L'x', static_cast<wchar_t>(0xD800), L'y'}), "x?y");
    EXPECT_EQ(Gbk::FromWide(std::wstring{static_cast<wchar_t>(0x110000)}), "?");
}

// 15000 wide characters and 25000 bytes, so a conversion that stopped partway through long input
// would fail.
TEST(Gbk, LongTextConvertsWhole) {
    std::wstring wide;
    std::string gbk;
    for (int i = 0; i < 5000; ++i) {
        wide += L"呼叫x";
        gbk += "\xBA\xF4\xBD\xD0x";
    }
    EXPECT_EQ(Gbk::FromWide(wide), gbk);
    EXPECT_EQ(Gbk::ToWide(gbk), wide);
    EXPECT_EQ(Gbk::ByteLength(wide), gbk.size());
}

struct Cut {
    std::string gbk;
    std::size_t limit;
    std::string expected;
};

class GbkCut : public testing::TestWithParam<Cut> {};

// A limit that falls inside a two-byte character drops that character, so the result never exceeds
// the limit. A byte that can never be a lead counts as one character: "\xFF" and a pair cut to one
// byte at limits 1 and 2.
TEST_P(GbkCut, CutsAtWholeCharacters) {
    const auto& c = GetParam();
    EXPECT_EQ(Gbk::CutToBytes(c.gbk, c.limit), c.expected);
    // The wide form cuts at the same place.
    EXPECT_EQ(Gbk::CutWideToBytes(Gbk::ToWide(c.gbk), c.limit), Gbk::ToWide(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Limits, GbkCut,
                         testing::Values(Cut{kMixedGbk, 0, ""}, Cut{kMixedGbk, 3, "Vek"}, Cut{kMixedGbk, 4, "Vek "},
                                         Cut{kMixedGbk, 5, "Vek "},  // odd: inside 呼
                                         Cut{kMixedGbk, 6, "Vek \xBA\xF4"},
                                         Cut{kMixedGbk, 7, "Vek \xBA\xF4"},  // odd: inside 叫
                                         Cut{kMixedGbk, 8, "Vek \xBA\xF4\xBD\xD0"},
                                         Cut{kMixedGbk, 12, kMixedGbk}, Cut{kMixedGbk, 100, kMixedGbk},
                                         Cut{kCallFromGbk, 1, ""}, Cut{kCallFromGbk, 2, kCallFromGbk.substr(0, 2)},
                                         Cut{kCallFromGbk, 11, kCallFromGbk.substr(0, 10)},
                                         Cut{kCallFromGbk, 12, kCallFromGbk}, Cut{"", 5, ""},
                                         Cut{"\xFF\xC4\xFA", 1, "\xFF"}, Cut{"\xFF\xC4\xFA", 2, "\xFF"},
                                         Cut{"\xFF\xC4\xFA", 3, "\xFF\xC4\xFA"}));

// The tail keeps the newest bytes; a character is never split, counted from the start.
TEST(Gbk, TailCutsAtWholeCharacters) {
    // kMixedGbk is 12 bytes: "Vek ", two pairs, then " abc". Limit 8 starts at offset 4 and keeps
    // 8 bytes. Limit 7 would start at offset 5, inside the first pair, so it moves on to offset 6
    // and keeps only 6 bytes.
    const Cut cases[] = {Cut{kMixedGbk, 100, kMixedGbk}, Cut{kMixedGbk, 12, kMixedGbk},
                         Cut{kMixedGbk, 8, kMixedGbk.substr(4)}, Cut{kMixedGbk, 7, kMixedGbk.substr(6)},
                         Cut{kMixedGbk, 0, ""}, Cut{"", 3, ""},
                         Cut{"\xFF\xC4\xFA", 2, "\xC4\xFA"}, Cut{"\xFF\xC4\xFA", 1, ""}};
    for (const Cut& c : cases) EXPECT_EQ(Gbk::TailToBytes(c.gbk, c.limit), c.expected) << c.limit;
}

TEST(Gbk, CutWideCountsUnmappableAsOneByte) {
    // The unmappable character takes one byte, so the two-byte character after it fits only once
    // the limit reaches 3.
    EXPECT_EQ(Gbk::CutWideToBytes(L"\U0001F600呼", 1), L"\U0001F600");
    EXPECT_EQ(Gbk::CutWideToBytes(L"\U0001F600呼", 2), L"\U0001F600");
    EXPECT_EQ(Gbk::CutWideToBytes(L"\U0001F600呼", 3), L"\U0001F600呼");
}

TEST(Gbk, CharLength) {
    // The result is 2 only for a lead byte that has a byte after it; a lead at the end, or a byte
    // such as 0x80 that stands alone, gives 1.
    EXPECT_EQ(Gbk::CharLength("a\xC4\xFA", 0), 1u);
    EXPECT_EQ(Gbk::CharLength("a\xC4\xFA", 1), 2u);
    EXPECT_EQ(Gbk::CharLength("a\xC4", 1), 1u);  // lead byte at the end
    EXPECT_EQ(Gbk::CharLength("\x80", 0), 1u);
}

}  // namespace
