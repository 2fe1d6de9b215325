/*
 * Tests the chat request payloads and the helpers around them. Read turns an incoming frame into a
 * site, two keys and up to three texts separated by 0x02. Accept builds the reply, trimming its
 * texts to whole double-byte characters within 2048 bytes. WaitingTime formats elapsed seconds,
 * and HandOverBook hands out an LPARAM ticket per visitor that can be taken only once. Frame,
 * Int32 and Key build the raw bytes these are compared against, and CInfoMgr is released after
 * each test so no state carries over.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CInfoMgr.h"
#include "CUtility.h"
#include "FrameBytes.h"
#include "requests/ChatRequestPayload.h"
#include "requests/HandOverBook.h"
#include "requests/WaitingTime.h"

namespace {

// Gives the multibyte bytes produced by CUtility's WToC, the form in which the payloads below
// carry text.
std::string Gbk(const wchar_t* text) { return CUtility::Instance()->WToC(text); }

// Builds three zero bytes and then the bytes 08 40 ahead of the payload, the shape that
// CFrameReader is given in these tests.
std::string Frame(const std::string& payload) {
    std::string frame(3, '\0');
    frame += std::string("\x08\x40", 2) + payload;
    return frame;
}

class RequestPayloadTest : public testing::Test {
protected:
    void TearDown() override { CInfoMgr::Release(); }
};

}  // namespace

TEST_F(RequestPayloadTest, ReadsTheRequestAndWhateverFieldsItHas) {
    struct Case {
        const char* name;
        std::string text;
        const char* first;
        const char* visitor;
        const char* third;
    };
    const std::vector<Case> cases{
        {"three fields", "page\x02" "Bob\x02" "ref", "page", "Bob", "ref"},
        {"two fields", "page\x02" "Bob", "page", "Bob", ""},
        {"one field", "page", "page", "", ""},
        {"no text", "", "", "", ""},
        {"text ends at a zero byte", std::string("page\x02" "Bob\0\x02" "x", 11), "page", "Bob", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two 4-byte numbers come first, then two 32-byte keys, so the texts start at byte 72 of
        // the payload.
        const std::string frame = Frame(Int32(7) + Int32(99) + Key("VK1") + Key("SK1") + c.text);
        const auto request = ChatRequestPayload::Read(CFrameReader(frame.data(), static_cast<int>(frame.size())));
        ASSERT_TRUE(request);
        EXPECT_EQ(request->siteId, 7);
        EXPECT_STREQ(request->visitorId, "VK1");
        EXPECT_STREQ(request->secondId, "SK1");
        EXPECT_EQ(request->firstText, c.first);
        EXPECT_EQ(request->name, c.visitor);
        EXPECT_EQ(request->thirdText, c.third);
    }
}

TEST_F(RequestPayloadTest, AShortRequestIsNotRead) {
    // Each of these lengths stops inside the 72-byte fixed part: 4 is after the first number, 39
    // is partway into the first key, and 71 is one byte short.
    for (std::size_t length : {0u, 4u, 39u, 71u}) {
        const std::string payload = (Int32(7) + Int32(0) + Key("VK1") + Key("SK1")).substr(0, length);
        const std::string frame = Frame(payload);
        EXPECT_FALSE(ChatRequestPayload::Read(CFrameReader(frame.data(), static_cast<int>(frame.size())))) << length;
    }
}

TEST_F(RequestPayloadTest, AcceptCarriesTheKeysAndBothTextsCutAtWholeCharacters) {
    struct Case {
        const char* name;
        std::wstring first;
        std::wstring display;
        std::string expectedFirst;
        std::string expectedName;
    };
    // 2048 - 68 - 1 = 1979 bytes for the two texts: an odd number, so a
    // text of double-byte characters that fills it leaves one byte over.
    const std::wstring longChinese(1200, L'中');
    const std::wstring longName(1000, L'名');
    // Long first text: 1979 bytes less the 6-byte name leaves 1973, so 986 characters (1972 bytes)
    // fit. Long name: 1979 less the 1-byte "p" leaves exactly 1978 bytes, which is 989 characters.
    const std::vector<Case> cases{
        {"short texts", L"http://shop/", L"3_访客", "http://shop/", Gbk(L"3_访客")},
        {"a first text too long", longChinese, L"3_访客", Gbk(std::wstring(986, L'中').c_str()), Gbk(L"3_访客")},
        {"a name too long", L"p", longName, "p", Gbk(std::wstring(989, L'名').c_str())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strWebInfo visitor;
        visitor.siteId = 256;
        std::strcpy(visitor.visitorId, "VK1");
        std::strcpy(visitor.secondId, "SK1");
        visitor.requestField0 = c.first;
        visitor.displayName = c.display;
        const std::string payload = ChatRequestPayload::Accept(visitor);
        const std::string expected = Int32(256) + Key("VK1") + Key("SK1") + c.expectedFirst + "\x02" + c.expectedName;
        EXPECT_EQ(payload, expected);
        EXPECT_LE(payload.size(), 2048u);
        // The size is 68 fixed bytes (a number and two 32-byte keys), one separator and the two
        // texts.
        EXPECT_EQ(payload.size(), 68 + c.expectedFirst.size() + 1 + c.expectedName.size());
    }
}

TEST_F(RequestPayloadTest, WaitingTimeTexts) {
    struct Case {
        std::int64_t elapsed;
        const wchar_t* text;
    };
    // Under a minute shows seconds only; from 60 on it shows minutes and seconds, with no hour
    // carry (3725 becomes 62'5''). A full day is dropped (86409 becomes 9''), and a negative time
    // shows 0''.
    for (const Case& c : {Case{0, L"0''"}, Case{9, L"9''"}, Case{59, L"59''"}, Case{60, L"1'0''"}, Case{75, L"1'15''"},
                          Case{120, L"2'0''"}, Case{3599, L"59'59''"}, Case{3600, L"60'0''"}, Case{3725, L"62'5''"},
                          Case{86400 + 9, L"9''"}, Case{-5, L"0''"}}) {
        EXPECT_EQ(WaitingTime::Text(c.elapsed), CString(c.text)) << c.elapsed;
    }
}

TEST_F(RequestPayloadTest, EachHandOverKeepsItsOwnVisitor) {
    HandOverBook book;
    // Take builds the turn-dialog payload from the site and key that were kept, then 0x02 and the
    // target number as decimal text, and it removes the entry.
    const LPARAM first = book.Keep("VISITOR-ONE", 256);
    const LPARAM second = book.Keep("VISITOR-TWO", 7);
    EXPECT_NE(first, second);
    EXPECT_EQ(book.Take(second, 1003), Int32(7) + Key("VISITOR-TWO") + "\x02" "1003");
    EXPECT_EQ(book.Take(first, 1002), Int32(256) + Key("VISITOR-ONE") + "\x02" "1002")
        << "a number with a zero byte inside goes whole";
    EXPECT_FALSE(book.Take(first, 1002)) << "a hand-over goes once";
    EXPECT_FALSE(book.Take(0, 1002));
    const LPARAM tooLong = book.Keep(std::string(40, 'k'), 1);
    // A 40-byte key is cut to the 32-byte key field.
    EXPECT_EQ(book.Take(tooLong, 5), Int32(1) + std::string(32, 'k') + "\x02" "5");
}

// A visitor has one hand-over waiting: kept again, the earlier one and its
// dialog are forgotten; a hand-over done leaves no dialog behind.
TEST_F(RequestPayloadTest, AVisitorHasOneHandOverWaiting) {
    HandOverBook book;
    const auto dialog = reinterpret_cast<HWND>(0x10);
    const LPARAM first = book.Keep("VK", 256);
    // SetDialog ties a dialog handle to a ticket; DialogOf looks it up by exact key, so "VKB" does
    // not match "VK".
    book.SetDialog(first, dialog);
    EXPECT_EQ(book.DialogOf("VK"), dialog);
    EXPECT_EQ(book.DialogOf("VKB"), nullptr);
    // Keeping the same key again drops the earlier ticket along with its dialog, so the first
    // ticket can no longer be taken.
    const LPARAM second = book.Keep("VK", 7);
    EXPECT_EQ(book.DialogOf("VK"), nullptr);
    EXPECT_FALSE(book.Take(first, 1002));
    EXPECT_EQ(book.Take(second, 1002), Int32(7) + Key("VK") + "\x02" "1002");
    EXPECT_EQ(book.DialogOf("VK"), nullptr);
}
