// The hand-over, block and end payloads of a visitor's page, and the buffer
// that takes a conversation to the knowledge base.
#include <gtest/gtest.h>

#include <cstring>

#include "ChatPageFixture.h"
#include "chat/HandOverPayloads.h"
#include "chat/UploadBuffer.h"
#include "CUtility.h"
#include "FrameBytes.h"
#include "Gbk.h"

namespace {

std::string Gbk(const std::wstring& text) { return CUtility::Instance()->WToC(text); }

strWebInfo DivertedVisitor() {
    strWebInfo visitor;
    visitor.siteId = 256;
    std::strcpy(visitor.visitorId, "V1001");
    visitor.displayName = L"1_北京访客";
    visitor.requestField2 = L"来自搜索";
    visitor.requestField0 = L"http://a.example/";
    return visitor;
}

// A row of the day's transcript as the page makes it: about `bytes` long.
std::string Row(int number, std::size_t bytes) {
    const std::string head = Gbk(L"1_北京访客 2024-03-09 12:") + std::to_string(number) + "\r\n";
    return head + std::string(bytes - head.size() - 2, 'x') + "\r\n";
}

const std::string kHead = Int32(256) + Int32(1002) + Key("V1001");
const std::string kTail = "\x02" + Gbk(L"1_北京访客") + "\x02" + Gbk(L"来自搜索");

TEST(HandOverPayloadsTest, DivertCarriesTheTranscriptBetweenHeadAndVisitorTexts) {
    const std::vector<std::string> rows = {Row(3, 40), Row(2, 40), Row(1, 40)};
    const std::string payload = HandOverPayloads::Divert(DivertedVisitor(), 1002, {rows, {}});
    EXPECT_EQ(payload, kHead + rows[0] + rows[1] + rows[2] + kTail);
    EXPECT_EQ(payload.size(), 40 + 120 + kTail.size());
}

struct DayCase {
    const char* name;
    int rows;
    std::size_t rowBytes;
    std::size_t kept;  // newest rows that fit whole
};

// Many long rows: the newest whole rows that fit go, the payload stays
// within its buffer, and no row is cut in the middle.
TEST(HandOverPayloadsTest, ManyLongRowsAreCutAtWholeRowsNewestKept) {
    const std::size_t room = HandOverPayloads::DIVERT_BUFFER_BYTES - kHead.size() - kTail.size();
    const DayCase cases[] = {
        {"few", 5, 100, 5},
        {"exactly full", 10, room / 10, 10},
        {"200 rows of 1000 bytes", 200, 1000, room / 1000},
        {"one too many", 11, room / 10, 10},
    };
    for (const DayCase& c : cases) {
        std::vector<std::string> rows;
        for (int i = c.rows; i > 0; --i) rows.push_back(Row(i, c.rowBytes));
        const std::string payload = HandOverPayloads::Divert(DivertedVisitor(), 1002, {rows, {}});
        std::string expected;
        for (std::size_t i = 0; i < c.kept; ++i) expected += rows[i];
        EXPECT_LE(payload.size(), static_cast<std::size_t>(HandOverPayloads::DIVERT_BUFFER_BYTES)) << c.name;
        EXPECT_EQ(payload, kHead + expected + kTail) << c.name;
    }
}

// One row longer than the whole buffer keeps its start, cut at a whole character.
TEST(HandOverPayloadsTest, ARowLongerThanTheBufferKeepsItsStartAtAWholeCharacter) {
    const std::string row = Gbk(L"a" + std::wstring(6000, L'汉'));
    const std::string payload = HandOverPayloads::Divert(DivertedVisitor(), 1002, {{row, Row(1, 50)}, {}});
    ASSERT_LE(payload.size(), static_cast<std::size_t>(HandOverPayloads::DIVERT_BUFFER_BYTES));
    const std::string transcript = payload.substr(40, payload.size() - 40 - kTail.size());
    EXPECT_EQ(transcript, sys::Gbk::CutToBytes(row, transcript.size()));
    EXPECT_EQ(transcript.size() % 2, 1u);  // "a" and whole double-byte characters
    EXPECT_GE(transcript.size(), HandOverPayloads::DIVERT_BUFFER_BYTES - 40 - kTail.size() - 1);
}

// Without rows the display's text goes; too long, its newest end.
TEST(HandOverPayloadsTest, DisplayTextKeepsItsNewestEnd) {
    EXPECT_EQ(HandOverPayloads::Divert(DivertedVisitor(), 1002, {{}, "hello"}), kHead + "hello" + kTail);
    const std::string display = "old" + Gbk(std::wstring(6000, L'新'));
    const std::string payload = HandOverPayloads::Divert(DivertedVisitor(), 1002, {{}, display});
    ASSERT_LE(payload.size(), static_cast<std::size_t>(HandOverPayloads::DIVERT_BUFFER_BYTES));
    const std::string transcript = payload.substr(40, payload.size() - 40 - kTail.size());
    EXPECT_EQ(sys::Gbk::ToWide(transcript), std::wstring(transcript.size() / 2, L'新'));
}

TEST(HandOverPayloadsTest, VeryLongVisitorTextsStillFit) {
    strWebInfo visitor = DivertedVisitor();
    visitor.displayName = std::wstring(6000, L'名');
    visitor.requestField2 = std::wstring(6000, L'页');
    const std::string payload = HandOverPayloads::Divert(visitor, 1002, {{Row(1, 50)}, {}});
    EXPECT_LE(payload.size(), static_cast<std::size_t>(HandOverPayloads::DIVERT_BUFFER_BYTES));
    EXPECT_EQ(payload.substr(0, 41), kHead + "\x02");
}

TEST(HandOverPayloadsTest, BlockAndInterruptLayouts) {
    EXPECT_EQ(HandOverPayloads::BlockWeb(DivertedVisitor()), Int32(256) + Key("V1001"));
    EXPECT_EQ(HandOverPayloads::InterruptDialog(DivertedVisitor(), 1001),
              Int32(256) + Key("V1001") + "\x02" "1001\x02" "http://a.example/");
    strWebInfo visitor = DivertedVisitor();
    visitor.requestField0 = std::wstring(3000, L'页');
    const std::string cut = HandOverPayloads::InterruptDialog(visitor, 1001);
    EXPECT_EQ(cut.size(), static_cast<std::size_t>(HandOverPayloads::INTERRUPT_BUFFER_BYTES));
    EXPECT_EQ(sys::Gbk::ToWide(cut.substr(42)), std::wstring(1003, L'页'));
}

TEST(UploadBufferTest, HoldsIdNamesAndConversationInTheSizeGiven) {
    const std::string conversation = Gbk(L"王经理 12:30:05\r\n您好\r\n");
    const UploadBuffer::Made made = UploadBuffer::Make(1001, Gbk(L"王经理"), Gbk(L"1_北京访客"), conversation);
    ASSERT_EQ(made.size, conversation.size() + 1024);
    const std::string text = Gbk(L"王经理") + "\x02" + Gbk(L"1_北京访客") + "\x02" + conversation;
    EXPECT_EQ(std::string(made.bytes.get(), 4), Int32(1001));
    EXPECT_EQ(std::string(made.bytes.get() + 4), text);
}

// Names longer than the spare bytes are cut at whole characters; the
// conversation stays whole and the text ends with its NUL inside the buffer.
TEST(UploadBufferTest, LongNamesShareTheSpareBytes) {
    const std::string longName = Gbk(std::wstring(2000, L'名'));
    const UploadBuffer::Made made = UploadBuffer::Make(1001, longName, longName, "abc");
    ASSERT_EQ(made.size, 3u + 1024);
    EXPECT_EQ(made.bytes[made.size - 1], '\0');
    const std::string text(made.bytes.get() + 4);
    ASSERT_LE(text.size() + 4 + 1, made.size);
    const std::vector<std::string> expected = {longName.substr(0, 508), longName.substr(0, 508), "abc"};
    std::vector<std::string> fields;
    for (std::size_t start = 0, end; start <= text.size(); start = end + 1) {
        end = text.find('\x02', start);
        if (end == std::string::npos) end = text.size();
        fields.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(fields, expected);
}

}  // namespace
