/*
 * Tests that feed frames to the main window through the fixture's Deliver, whose result says
 * whether the window took the frame. They also check what each taken frame leaves behind: visitor
 * and colleague records in the store, rows in the visitors list, frames passed on through
 * Handed(), the auto-reply, the operator's own details, phrases, and leave-word and bulletin rows
 * in the local database. Every test opens the window first, and StoredMessagesTest also opens the
 * operator's local message store. Results are read back through store(), Handed(), LogText(),
 * dialog items and direct database queries.
 */
#include <cstring>

#include "CListCtrl.h"
#include "common/CUserDatabase.h"
#include "main/LocalMessageStore.h"
#include "main/VekDeskMessages.h"
#include "MainWindowFixture.h"
#include "MsgCodes.h"

namespace {

// One row of the code table: a message code and whether the window is expected to take a frame
// carrying it.
struct CodeCase {
    short code;
    bool taken;
};

class DispatchCodeTest : public MainWindowTest, public testing::WithParamInterface<CodeCase> {};

// Every code of the table is taken, whatever its payload; all others are not.
TEST_P(DispatchCodeTest, AnswersForItsCode) {
    OpenWindow();
    const CodeCase& c = GetParam();
    // The same code is sent with an empty payload and with an 80-byte one, so the answer must
    // depend on the code alone; the hex streaming names the failing code.
    EXPECT_EQ(Deliver(c.code, ""), c.taken) << std::hex << c.code;
    EXPECT_EQ(Deliver(c.code, std::string(80, 'x')), c.taken) << std::hex << c.code;
}

// Besides the named codes marked false, 0 and the two casts, which give negative shorts, must all
// be refused.
INSTANTIATE_TEST_SUITE_P(
    Codes, DispatchCodeTest,
    testing::Values(CodeCase{MSG_CHAT_USER, true}, CodeCase{MSG_CHAT_WEB, true}, CodeCase{MSG_CHAT_GROUP, true},
                    CodeCase{MSG_SEND_FILE_USER, true}, CodeCase{MSG_VIDEO_USER, true},
                    CodeCase{MSG_VIDEO_WEB, true}, CodeCase{MSG_AUDIO_USER, true}, CodeCase{MSG_AUDIO_WEB, true},
                    CodeCase{MSG_STRL_USER, true}, CodeCase{MSG_STRL_WEB, true}, CodeCase{MSG_LOGON, true},
                    CodeCase{MSG_CHANGE_STATE, true}, CodeCase{MSG_GET_LEAVE_WORD, true},
                    CodeCase{MSG_MY_INFO, true}, CodeCase{MSG_BULLETIN, true}, CodeCase{MSG_GET_BULLETIN, true},
                    CodeCase{MSG_GET_PHRASE, true}, CodeCase{MSG_GET_AUTO_REPLY, true},
                    CodeCase{MSG_LOGON_ELSEWHERE, true}, CodeCase{MSG_USER_STATE_LIST, true},
                    CodeCase{MSG_WEB_DIALOG, true}, CodeCase{MSG_SEND_FILE_WEB, true}, CodeCase{MSG_CHAT_REQ, true},
                    CodeCase{MSG_USER_GROUP, true}, CodeCase{0x0000, false}, CodeCase{MSG_BLOCK_WEB, false},
                    CodeCase{MSG_INPUT_STATE_USER, false}, CodeCase{MSG_INPUT_STATE_WEB, false},
                    CodeCase{MSG_GROUP_QUIT, false}, CodeCase{MSG_STRL_CANCEL_USER, false},
                    CodeCase{MSG_GET_SMS_INFO, false}, CodeCase{MSG_SET_MY_INFO, false},
                    CodeCase{MSG_WEB_INFO, false}, CodeCase{MSG_INPUT_PREVIEW, false},
                    CodeCase{MSG_SUPERVISE_USER, false}, CodeCase{MSG_TURN_DIALOG, false},
                    CodeCase{static_cast<short>(0x8001), false}, CodeCase{static_cast<short>(0xA002), false}));

TEST_F(MainWindowTest, FrameWithoutACodeIsNotTaken) {
    OpenWindow();
    // These four bytes go straight to OnRead rather than through Deliver, so they are the whole
    // frame the window sees.
    const char frame[4] = {0, 0, 0, 0x02};
    EXPECT_FALSE(window->OnRead(frame, 4));
}

// Expected fields of the visitor record built from one frame; name becomes the test-name suffix,
// and listRow says whether a row appears in the visitors list.
struct VisitorCase {
    const char* name;
    short code;
    std::string payload;
    const wchar_t* displayName;
    const wchar_t* requestField2;
    const char* secondId;
    const wchar_t* requestField0;
    bool listRow;
};

class VisitorFrameTest : public MainWindowTest, public testing::WithParamInterface<VisitorCase> {};

TEST_P(VisitorFrameTest, NewVisitorRecordFromFrame) {
    OpenWindow();
    const VisitorCase& c = GetParam();
    ASSERT_TRUE(Deliver(c.code, c.payload));
    // Every case is built on kHead, so the record is always looked up under KEY-7 with site 77 and
    // state 1.
    const strWebInfo* visitor = store().FindWeb("KEY-7");
    ASSERT_NE(visitor, nullptr);
    EXPECT_EQ(visitor->siteId, 77);
    EXPECT_EQ(visitor->state, 1);
    EXPECT_EQ(visitor->displayName, c.displayName);
    EXPECT_EQ(visitor->requestField2, c.requestField2);
    EXPECT_STREQ(visitor->secondId, c.secondId);
    EXPECT_EQ(visitor->requestField0, c.requestField0);
    EXPECT_EQ(Handed().LastPeer(), visitor);
    // The handed frame is the framed bytes without their first three, compared byte for byte.
    EXPECT_EQ(Handed().LastFrame(), Frame(c.code, c.payload).substr(3));
    auto* list = static_cast<CListCtrl*>(window->GetDlgItem(VekDeskDlg::IDC_VISITORS));
    ASSERT_EQ(list->GetItemCount(), c.listRow ? 1 : 0);
    if (c.listRow) {
        // The row text is the display name, a CRLF, then the fixed status line.
        EXPECT_EQ(list->GetItemText(0, 0), CString((std::wstring(c.displayName) + L"\r\n正在对话中...").c_str()));
    }
}

// Shared head for all visitor cases: site 77, key KEY-7.
const std::string kHead = MainWindowTest::VisitorHead(77, "KEY-7");

INSTANTIATE_TEST_SUITE_P(
    Frames, VisitorFrameTest,
    testing::Values(
        VisitorCase{"ChatLine", MSG_CHAT_WEB,
                    kHead + "1" + Gbk(L"你好\x02张三\x02来自百度\x02SECOND-KEY\x02http://a.example/"), L"1_张三",
                    L"来自百度", "SECOND-KEY", L"http://a.example/", true},
        VisitorCase{"ChatLineBareName", MSG_CHAT_WEB, kHead + "1" + Gbk(L"访客%s%n"), L"访客%s%n", L"", "", L"", true},
        VisitorCase{"ChatLineWithoutLaterFields", MSG_CHAT_WEB, kHead + "1" + Gbk(L"你好\x02李四"), L"1_李四", L"", "",
                    L"", true},
        VisitorCase{"ChatLineLongSecondKey", MSG_CHAT_WEB,
                    kHead + "1" + "x\x02N\x02T\x02" + std::string(40, 'k') + "\x02" + "F", L"1_N", L"T",
                    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk", L"F", true},
        VisitorCase{"WebDialogOpened", MSG_WEB_DIALOG, kHead + "1" + Gbk(L"9号%d访客\x02来自谷歌\x02S2\x02首页"),
                    L"1_9号%d访客", L"来自谷歌", "S2", L"首页", false},
        VisitorCase{"WebFile", MSG_SEND_FILE_WEB, kHead + "abcd" + Gbk(L"报价.doc\x02王五\x02来自广告"), L"1_王五",
                    L"来自广告", "", L"", false},
        VisitorCase{"WebVideo", MSG_VIDEO_WEB, kHead + Gbk(L"赵六\x02来自论坛"), L"1_赵六", L"来自论坛", "", L"", false},
        VisitorCase{"WebAudio", MSG_AUDIO_WEB, kHead + Gbk(L"%s%s"), L"1_%s%s", L"", "", L"", false},
        VisitorCase{"WebRemoteAssistance", MSG_STRL_WEB, kHead + Gbk(L"孙七\x02x\x02y"), L"1_孙七", L"x\x02y", "", L"",
                    false}),
    [](const testing::TestParamInfo<VisitorCase>& info) { return std::string(info.param.name); });

// Both lines are handed on and the store counter reads 2, but the visitors list gets only one row.
TEST_F(MainWindowTest, SecondLineOfTheSameVisitorAddsNothing) {
    OpenWindow();
    const std::string line = VisitorHead(5, "V-1") + "1" + Gbk(L"一\x02张三");
    ASSERT_TRUE(Deliver(MSG_CHAT_WEB, line));
    ASSERT_TRUE(Deliver(MSG_CHAT_WEB, line));
    EXPECT_EQ(static_cast<CListCtrl*>(window->GetDlgItem(VekDeskDlg::IDC_VISITORS))->GetItemCount(), 1);
    EXPECT_EQ(store().GetWebNameNumber(), 2);
    EXPECT_EQ(Handed().FramesTaken(), 2);
}

TEST_F(MainWindowTest, NewVisitorRowGoesOnTop) {
    OpenWindow();
    ASSERT_TRUE(Deliver(MSG_CHAT_WEB, VisitorHead(5, "V-1") + "1" + Gbk(L"一\x02甲")));
    ASSERT_TRUE(Deliver(MSG_CHAT_WEB, VisitorHead(6, "V-2") + "1" + Gbk(L"一\x02乙")));
    auto* list = static_cast<CListCtrl*>(window->GetDlgItem(VekDeskDlg::IDC_VISITORS));
    // Item data holds the record pointer, and the newest visitor sits at index 0.
    EXPECT_EQ(reinterpret_cast<strWebInfo*>(list->GetItemData(0)), store().FindWeb("V-2"));
}

// A "0" (closed) dialog frame for a visitor not yet known stores nothing, posts nothing on the bus
// and hands nothing on.
TEST_F(MainWindowTest, WebDialogClosedForUnknownVisitorDoesNothing) {
    OpenWindow();
    BusRecorder bus;
    ASSERT_TRUE(Deliver(MSG_WEB_DIALOG, kHead + "0" + Gbk(L"张三")));
    EXPECT_EQ(store().FindWeb("KEY-7"), nullptr);
    EXPECT_EQ(bus.Count(WM_WEB_STATE_CHANGED), 0);
    EXPECT_EQ(Handed().FramesTaken(), 0);
}

// The update takes the new site and the state from the "0", takes requestField2 from the second
// field, and keeps the display name built from the first line.
TEST_F(MainWindowTest, WebDialogUpdatesAKnownVisitor) {
    OpenWindow();
    ASSERT_TRUE(Deliver(MSG_CHAT_WEB, kHead + "1" + Gbk(L"一\x02张三\x02旧")));
    BusRecorder bus;
    ASSERT_TRUE(Deliver(MSG_WEB_DIALOG, VisitorHead(78, "KEY-7") + "0" + Gbk(L"123\x02新")));
    const strWebInfo* visitor = store().FindWeb("KEY-7");
    EXPECT_EQ(visitor->state, 0);
    EXPECT_EQ(visitor->siteId, 78);
    EXPECT_EQ(visitor->requestField2, L"新");
    EXPECT_EQ(visitor->displayName, L"1_张三");
    EXPECT_EQ(bus.Count(WM_WEB_STATE_CHANGED), 1);
    EXPECT_EQ(Handed().FramesTaken(), 1);  // only the line; a gone visitor's frame stays
}

// The parameter is the colleague-side code under test.
class ColleagueFrameTest : public MainWindowTest, public testing::WithParamInterface<short> {};

TEST_P(ColleagueFrameTest, HandedOnWithTheColleaguesRecord) {
    OpenWindow();
    auto* colleague = new strUserInfo();
    colleague->userId = 1002;
    store().InsertUser(colleague);
    // A four-byte colleague id comes first; the record is found by it.
    const std::string payload = Int32(1002) + "13:00:00\n" + Gbk(L"你好");
    ASSERT_TRUE(Deliver(GetParam(), payload));
    EXPECT_EQ(Handed().LastPeer(), colleague);
    EXPECT_EQ(Handed().LastFrame(), Frame(GetParam(), payload).substr(3));
    // An unknown colleague's frame reaches no chat window.
    ASSERT_TRUE(Deliver(GetParam(), Int32(4242) + "x"));
    EXPECT_EQ(Handed().LastPeer(), colleague);
    EXPECT_EQ(Handed().FramesTaken(), 1);
}

INSTANTIATE_TEST_SUITE_P(Codes, ColleagueFrameTest,
                         testing::Values(MSG_CHAT_USER, MSG_SEND_FILE_USER, MSG_VIDEO_USER, MSG_AUDIO_USER,
                                         MSG_STRL_USER));

// Payload sizes that each code must drop as too short.
struct ShortCase {
    short code;
    int payloadBytes;
};

class ShortFrameTest : public MainWindowTest, public testing::WithParamInterface<ShortCase> {};

TEST_P(ShortFrameTest, DroppedAndLogged) {
    OpenWindow();
    const ShortCase& c = GetParam();
    ASSERT_TRUE(Deliver(c.code, std::string(static_cast<size_t>(c.payloadBytes), '1')));
    // A dropped frame creates no visitor list and hands nothing on.
    EXPECT_EQ(store().GetWebList(), nullptr);
    EXPECT_EQ(Handed().FramesTaken(), 0);
    char expected[32];
    // The cast to unsigned short keeps a negative code printed as four hex digits.
    std::snprintf(expected, sizeof expected, "dropped frame 0x%04x", static_cast<unsigned short>(c.code));
    EXPECT_NE(LogText().find(expected), std::string::npos) << LogText();
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ShortFrameTest,
    testing::Values(ShortCase{MSG_CHAT_USER, 3}, ShortCase{MSG_CHAT_WEB, 39}, ShortCase{MSG_SEND_FILE_USER, 0},
                    ShortCase{MSG_SEND_FILE_WEB, 20}, ShortCase{MSG_VIDEO_USER, 2}, ShortCase{MSG_VIDEO_WEB, 39},
                    ShortCase{MSG_STRL_WEB, 10}, ShortCase{MSG_WEB_DIALOG, 40}, ShortCase{MSG_BULLETIN, 3},
                    ShortCase{MSG_CHANGE_STATE, 3}, ShortCase{MSG_GET_PHRASE, 5}));

struct AutoReplyCase {
    std::string payload;
    bool set;
};

class AutoReplyTest : public MainWindowTest, public testing::WithParamInterface<AutoReplyCase> {};

// Exactly five fields set the auto-reply; four or six leave it disabled with an empty text.
TEST_P(AutoReplyTest, OnlyFiveFieldsSetIt) {
    OpenWindow();
    ASSERT_TRUE(Deliver(MSG_GET_AUTO_REPLY, GetParam().payload));
    const strAutoreply& reply = store().GetAutoReply();
    if (GetParam().set) {
        EXPECT_EQ(reply.enabled, 1);
        EXPECT_EQ(reply.delay1, 30);
        EXPECT_EQ(reply.text1, L"a");
        EXPECT_EQ(reply.delay2, 60);
        EXPECT_EQ(reply.text2, L"b");
    } else {
        EXPECT_EQ(reply.enabled, 0);
        EXPECT_EQ(reply.text1, L"");
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, AutoReplyTest,
                         testing::Values(AutoReplyCase{"1\x02" "30\x02" "a\x02" "60\x02" "b", true},
                                         AutoReplyCase{"1\x02" "30\x02" "a\x02" "60", false},
                                         AutoReplyCase{"1\x02" "30\x02" "a\x02" "60\x02" "b\x02" "c", false}));

// The first delivery comes before any own record exists and must still be taken.
TEST_F(MainWindowTest, OwnDetailsFillTheOwnRecord) {
    OpenWindow();
    ASSERT_TRUE(Deliver(MSG_MY_INFO, Gbk(L"王五\x02" L"m\x02" L"t\x02" L"q\x02" L"msn\x02" L"e\x02" L"您好\x02" L"1")));  // nothing stored yet
    auto* me = new strUserInfo();
    me->userId = kOwnId;
    store().SetMyInfo(me);
    ASSERT_TRUE(Deliver(MSG_MY_INFO, Gbk(L"王五\x02" L"m\x02" L"t\x02" L"q\x02" L"msn\x02" L"e\x02" L"您好\x02" L"1")));
    EXPECT_TRUE(me->detailsLoaded);  // the options window shows them without asking again
    EXPECT_EQ(me->realName, L"王五");
    EXPECT_EQ(me->mobile, L"m");
    EXPECT_EQ(me->telephone, L"t");
    EXPECT_EQ(me->qq, L"q");
    EXPECT_EQ(me->msn, L"msn");
    EXPECT_EQ(me->email, L"e");
    EXPECT_EQ(me->greeting, L"您好");
    EXPECT_EQ(me->typingPreview, 1);
    ASSERT_TRUE(Deliver(MSG_MY_INFO, Gbk(L"赵六\x02m2")));  // fewer fields: only those that came
    EXPECT_EQ(me->realName, L"赵六");
    EXPECT_EQ(me->telephone, L"t");
}

TEST_F(MainWindowTest, PublicPhrasesGoToTheStore) {
    OpenWindow();
    ASSERT_TRUE(Deliver(MSG_GET_PHRASE, Gbk(L"问候\x02您好，欢迎光临")));
    ASSERT_EQ(store().GetPharseCount(), 1);
    EXPECT_EQ(store().GetPublicPharse()->title, L"问候");
    EXPECT_EQ(store().GetPublicPharse()->content, L"您好，欢迎光临");
}

class StoredMessagesTest : public MainWindowTest {
protected:
    // The local store is opened for the own operator after the window, so the leave-word and
    // bulletin rows have a database to go to.
    void SetUp() override {
        MainWindowTest::SetUp();
        OpenWindow();
        ASSERT_TRUE(LocalMessageStore::OpenForOperator(kOwnId));
    }
    long Rows(const char* table) {
        _RecordsetPtr rows;
        // Returns -1 when the query fails, so a count check fails rather than passing on zero.
        if (!CUserDatabase::Instance()->Query(rows, "SELECT * FROM %s", table)) return -1;
        return rows->RecordCount();
    }
};

TEST_F(StoredMessagesTest, LeaveWordCountsAndIsStoredOnce) {
    // The apostrophe in the content checks that quoting survives the insert.
    const std::string leaveWord =
        Gbk(L"2024-05-06 09:12:30\x02李先生\x02li@example.com\x02" L"139\x02请回电，O'Brien");
    ASSERT_TRUE(Deliver(MSG_GET_LEAVE_WORD, leaveWord));
    ASSERT_TRUE(Deliver(MSG_GET_LEAVE_WORD, leaveWord));  // asked again after a resumed logon
    ASSERT_TRUE(Deliver(MSG_GET_LEAVE_WORD, Gbk(L"2024-05-06\x02only four\x02x\x02y")));
    // The counter counts all three deliveries, including the repeat and the four-field one, while
    // only one row is stored, with State 1.
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_LEAVE_WORD), CString(L"留言(3)"));
    EXPECT_EQ(Rows("LeaveWord"), 1);
    _RecordsetPtr rows;
    ASSERT_TRUE(CUserDatabase::Instance()->Query(rows, "SELECT * FROM LeaveWord"));
    EXPECT_EQ(static_cast<std::wstring>(rows->GetCollect(L"Content")), L"请回电，O'Brien");
    EXPECT_EQ(static_cast<int>(rows->GetCollect(L"State")), 1);
}

TEST_F(StoredMessagesTest, StoredBulletinShowsAndIsStoredOnce) {
    const std::string bulletin = Gbk(L"1002\x02新版手册已上传\x02" L"2024-05-02 14:30:00");
    ASSERT_TRUE(Deliver(MSG_GET_BULLETIN, bulletin));
    ASSERT_TRUE(Deliver(MSG_GET_BULLETIN, bulletin));
    ASSERT_TRUE(Deliver(MSG_GET_BULLETIN, Gbk(L"1002\x02two fields")));
    // Stored bulletins leave the counter at 0 but still fill the notice line and show its button;
    // neither the repeat nor the two-field frame adds a row.
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_BULLETIN), CString(L"公告(0)"));
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_NOTICE_LINE), CString(L"新版手册已上传"));
    EXPECT_TRUE(window->GetDlgItem(VekDeskDlg::IDC_NOTICE_BUTTON)->IsWindowVisible());
    EXPECT_EQ(Rows("Bulletin"), 1);
}

TEST_F(StoredMessagesTest, NewBulletinCountsAndIsStored) {
    // A new bulletin is a four-byte sender id followed by the content and a closing separator; it
    // raises the counter to 1 and stores one row under that id.
    ASSERT_TRUE(Deliver(MSG_BULLETIN, Int32(1003) + Gbk(L"今天下午三点开会。\x02")));
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_BULLETIN), CString(L"公告(1)"));
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_NOTICE_LINE), CString(L"今天下午三点开会。"));
    _RecordsetPtr rows;
    ASSERT_TRUE(CUserDatabase::Instance()->Query(rows, "SELECT * FROM Bulletin"));
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(static_cast<int>(rows->GetCollect(L"Uid")), 1003);
    EXPECT_EQ(static_cast<std::wstring>(rows->GetCollect(L"BContent")), L"今天下午三点开会。");
}

}  // namespace
