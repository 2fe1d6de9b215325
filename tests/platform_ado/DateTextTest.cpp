#include "DateText.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

struct DateCase {
    const char* text;
    const char* stored;  // nullptr: refused
};

class DateTextNormalize : public testing::TestWithParam<DateCase> {};

TEST_P(DateTextNormalize, StoresOneFormOrRefuses) {
    const auto result = DateText::Normalize(GetParam().text);
    if (GetParam().stored)
        EXPECT_EQ(result.value_or("<refused>"), GetParam().stored);
    else
        EXPECT_FALSE(result.has_value()) << *result;
}

INSTANTIATE_TEST_SUITE_P(Forms, DateTextNormalize,
                         testing::Values(DateCase{"2009-11-04 10:05:09", "2009-11-04 10:05:09"},
                                         DateCase{"2009-11-4 9:05:09", "2009-11-04 09:05:09"},
                                         DateCase{"2009/11/4", "2009-11-04 00:00:00"},
                                         DateCase{"2009-11-04 10:05", "2009-11-04 10:05:00"},
                                         DateCase{"11/4/2009 23:59:59", "2009-11-04 23:59:59"},
                                         DateCase{" 2008-02-29 00:00:00 ", "2008-02-29 00:00:00"},
                                         DateCase{"2009-02-29", nullptr}, DateCase{"2009-13-01", nullptr},
                                         DateCase{"2009-11-04 24:00:00", nullptr}, DateCase{"2009-11-0410:00", nullptr},
                                         DateCase{"2009-11/04", nullptr}, DateCase{"abc", nullptr},
                                         DateCase{"", nullptr}, DateCase{"2009-11-04 10:00:00 x", nullptr}));

TEST(DateText, CanonicalIsTheStoredFormOfAPossibleDate) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"2008-02-29 23:59:59", true},  {L"2009-02-29 00:00:00", false}, {L"2009-11-04 24:00:00", false},
        {L"2009-11-4 10:05:09", false},  {L"2009/11/04 10:05:09", false}, {L"2009-11-04 10:05", false},
        {L"2009-11-04 10:05:09 ", false}, {L"２００９-11-04 10:05:09", false}, {L"", false},
    };
    for (const auto& [text, canonical] : cases) EXPECT_EQ(DateText::IsCanonical(text), canonical) << text;
}

TEST(DateText, NowIsLocalTimeInStoredForm) {
    EXPECT_TRUE(std::regex_match(DateText::Now(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
}

}  // namespace
