#include <gtest/gtest.h>

#include "main/LogonReply.h"

namespace {

struct RightsCase {
    const char* letters;
    std::uint32_t rights;
};

class LogonRightsTest : public testing::TestWithParam<RightsCase> {};

TEST_P(LogonRightsTest, LettersCombineIntoBits) {
    const RightsCase& c = GetParam();
    const std::string text = std::string(c.letters) + "\x02";
    EXPECT_EQ(LogonReply(text).Rights(), c.rights) << c.letters;
}

INSTANTIATE_TEST_SUITE_P(Letters, LogonRightsTest,
                         testing::Values(RightsCase{"SRY", 0x103}, RightsCase{"SRQ", 0x3},
                                         RightsCase{"SRMVDCBJYH", 0x3FF}, RightsCase{"", 0},
                                         // A repeated letter is still one right, not a sum that spills into the next bit.
                                         RightsCase{"SS", 0x1}, RightsCase{"RRY", 0x102}, RightsCase{"srq", 0}));

TEST(LogonReplyTest, WithoutSeparatorNeitherRightsNorOperators) {
    const LogonReply reply("SRY");
    EXPECT_FALSE(reply.Rights().has_value());
    EXPECT_TRUE(reply.Operators().empty());
}

TEST(LogonReplyTest, OperatorsSplitIntoRecordsAndFields) {
    const std::string text = "S\x02" "1001\x04" "A\x04" "1\x03" "1002\x04" "B\x04" "0\x03" "1003\x04" "C";
    const LogonReply reply(text);
    const std::vector<LogonReply::Record> records = reply.Operators();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], (LogonReply::Record{"1001", "A", "1"}));
    EXPECT_EQ(records[1], (LogonReply::Record{"1002", "B", "0"}));
    EXPECT_EQ(records[2], (LogonReply::Record{"1003", "C"}));
}

}  // namespace
