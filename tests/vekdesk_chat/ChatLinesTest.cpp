// The chat line header and the payloads of the chat page.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "chat/ChatLineHeader.h"
#include "chat/ChatPayloads.h"
#include "CUtility.h"
#include "FrameBytes.h"
#include "Gbk.h"

namespace {

// Builds a time from local calendar fields; tm_isdst −1 lets mktime decide daylight saving, so the
// same wall-clock time results in any zone.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// A fixed present, whose date LogTime puts before heads that carry only a time.
const std::time_t kNow = LocalTime(2024, 3, 9, 12, 30, 5);

struct SplitCase {
    const wchar_t* line;
    const wchar_t* head;
    const wchar_t* body;
    const wchar_t* logTime;
};

TEST(ChatLineHeaderTest, SplitsReceivedLines) {
    // One leading C is dropped from the head ("CC" leaves "C"). A line with no newline is all body
    // with an empty head.
    const SplitCase cases[] = {
        {L"C12:30:05\nhello", L"12:30:05", L"hello", L"2024-03-09 12:30:05"},
        {L"08:00:00\nCall me", L"08:00:00", L"Call me", L"2024-03-09 08:00:00"},
        {L"2009-01-02 08:00:00\n你好\n第二行", L"2009-01-02 08:00:00", L"你好\n第二行", L"2009-01-02 08:00:00"},
        {L"no header", L"", L"no header", L"2024-03-09 "},
        {L"CC\nwords", L"C", L"words", L"2024-03-09 C"},
        {L"", L"", L"", L"2024-03-09 "},
    };
    for (const SplitCase& c : cases) {
        const ChatLineHeader::Parts parts = ChatLineHeader::Split(c.line);
        EXPECT_EQ(parts.head, c.head) << c.line;
        EXPECT_EQ(parts.body, c.body) << c.line;
        // LogTime puts kNow's date and a space before a head unless the head already has a date,
        // as the 2009 case shows.
        EXPECT_EQ(ChatLineHeader::LogTime(parts.head, kNow), c.logTime) << c.line;
    }
}

TEST(ChatLineHeaderTest, MakesHeadersByRightAndPresence) {
    // The first flag adds the leading C and the second puts the date before the time; every header
    // ends in a newline.
    EXPECT_EQ(ChatLineHeader::Make(false, false, kNow), L"12:30:05\n");
    EXPECT_EQ(ChatLineHeader::Make(true, false, kNow), L"C12:30:05\n");
    EXPECT_EQ(ChatLineHeader::Make(false, true, kNow), L"2024-03-09 12:30:05\n");
    EXPECT_EQ(ChatLineHeader::Make(true, true, kNow), L"C2024-03-09 12:30:05\n");
}

strWebInfo Visitor() {
    strWebInfo visitor;
    visitor.siteId = 7;
    std::strcpy(visitor.visitorId, "V1001");
    std::strcpy(visitor.secondId, "S2");
    visitor.displayName = L"1_北京访客";
    visitor.requestField2 = L"来自搜索";
    visitor.requestField0 = L"http://a.example/";
    return visitor;
}

// The second key travels in its 32-byte field, zero-padded, whatever its length.
TEST(ChatPayloadsTest, VisitorLineCarriesTheVisitorsTexts) {
    struct Case {
        const char* name;
        std::string secondId;
    };
    const std::vector<Case> cases{
        {"short second key", "S2"},
        {"no second key", ""},
        {"second key of 32 bytes", std::string(32, 'k')},
    };
    const std::string line = "12:30:05\nhi";
    const std::string name = sys::Gbk::FromWide(L"1_北京访客");
    const std::string thirdText = sys::Gbk::FromWide(L"来自搜索");
    const std::string firstText = "http://a.example/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strWebInfo visitor = Visitor();
        std::memcpy(visitor.secondId, c.secondId.data(), c.secondId.size());
        // Puts the case's bytes over the default key and ends them.
        visitor.secondId[c.secondId.size()] = '\0';
        const std::string payload = ChatPayloads::ToWeb(visitor, line);
        // Site id, visitor key and flag "1" come first, then the line and four texts, each text
        // after a 0x02; the second key is always a full fixed field.
        const std::string expected = Int32(7) + Key("V1001") + "1" + line + "\x02" + name + "\x02" + thirdText +
                                     "\x02" + Key(c.secondId) + "\x02" + firstText;
        EXPECT_EQ(payload, expected);
        // 37 is the 4-byte site id, the 32-byte key and the flag; the second key adds 32 bytes and
        // the separators add 4.
        EXPECT_EQ(payload.size(), 37 + line.size() + name.size() + thirdText.size() + 32 + firstText.size() + 4);
    }
}

// The visitor's long texts take only the room the line leaves, cut at whole characters.
TEST(ChatPayloadsTest, LongVisitorTextsAreCutAtWholeCharacters) {
    strWebInfo visitor = Visitor();
    // 2000 two-byte GBK characters far exceed the room that a 1033-byte line leaves within 2048
    // bytes.
    visitor.requestField0 = std::wstring(2000, L'汉');
    const std::string line = "12:30:05\n" + std::string(1024, 'a');
    const std::string payload = ChatPayloads::ToWeb(visitor, line);
    ASSERT_LE(payload.size(), 2048u);
    // The payload may fall one byte short of 2048, because a two-byte character is never split.
    EXPECT_GE(payload.size(), 2047u);
    // Only the trailing text is cut; the line itself stays whole.
    EXPECT_EQ(payload.substr(37, line.size()), line);
    const std::string tail = payload.substr(payload.rfind('\x02') + 1);
    EXPECT_EQ(tail.size() % 2, 0u);
    EXPECT_EQ(sys::Gbk::ToWide(tail), std::wstring(tail.size() / 2, L'汉'));
}

TEST(ChatPayloadsTest, ColleagueLineAndTypingNotices) {
    EXPECT_EQ(ChatPayloads::ToUser(1004, "x"), Int32(1004) + "x");
    EXPECT_EQ(ChatPayloads::TypingToUser(1004, true), Int32(1004) + "1");
    // The typing notice to the web puts its flag before the visitor key, whereas a line puts "1"
    // after it.
    EXPECT_EQ(ChatPayloads::TypingToWeb(Visitor(), false), Int32(7) + "0" + Key("V1001"));
    const std::string cut = ChatPayloads::ToUser(1, std::string(2043, 'a') + sys::Gbk::FromWide(L"汉"));
    // 4 + 2043 + 2 = 2049 bytes would not fit, so the whole character is dropped, leaving 2047
    // bytes.
    EXPECT_EQ(cut, Int32(1) + std::string(2043, 'a'));
}

TEST(ChatPayloadsTest, GroupPayloadsListEveryMemberOrNothing) {
    strGroupInfo group;
    group.groupId = 9;
    group.memberIds = {1002, 1003};
    EXPECT_EQ(ChatPayloads::ToGroup(group, "l"), Int32(9) + "l\x02" + Int32(1002) + Int32(1003));
    EXPECT_EQ(ChatPayloads::GroupQuit(group), Int32(9) + Int32(1002) + Int32(1003));
    // With 300 members the group line still fits but the quit notice does not; with 600 neither
    // does.
    group.memberIds.assign(300, 1);
    EXPECT_FALSE(ChatPayloads::GroupQuit(group).has_value());
    EXPECT_TRUE(ChatPayloads::ToGroup(group, "l").has_value());
    group.memberIds.assign(600, 1);
    EXPECT_FALSE(ChatPayloads::ToGroup(group, "l").has_value());
}

}  // namespace
