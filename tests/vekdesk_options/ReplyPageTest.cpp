/*
 * Tests the reply page: the quick replies, the choice of which one is used, and two timed
 * automatic replies with their delays. The page loads from the store when opened and again when
 * its tab is clicked. Saving first stores the quick replies in the store and the ini file, then
 * checks the timed replies. If they pass, it sends MSG_SET_AUTO_REPLY and stores what it sent. The
 * enabled switch decides whether the four timed fields are usable and which texts the frame
 * carries.
 */
#include "MsgCodes.h"
#include "options/CReplyDlg.h"
#include "OptionsFixture.h"

namespace {

class ReplyPageTest : public OptionsTest {
protected:
    CReplyDlg* Page() { return window->m_pReplyDlg; }
    void SetTimed(const wchar_t* delay1, const std::wstring& text1, const wchar_t* delay2, const std::wstring& text2) {
        Type(Page(), CReplyDlg::IDC_DELAY_1, delay1);
        Type(Page(), CReplyDlg::IDC_TEXT_1, text1);
        Type(Page(), CReplyDlg::IDC_DELAY_2, delay2);
        Type(Page(), CReplyDlg::IDC_TEXT_2, text2);
    }
    void SwitchOn() {
        // Clicks only when the switch is off, so it always leaves the page switched on.
        if (!Checked(Page(), CReplyDlg::IDC_ENABLED)) Command(Page(), CReplyDlg::IDC_ENABLED);
    }
};

TEST_F(ReplyPageTest, LoadsFromTheStore) {
    // The index counts from 0, so QuickReplyIndex 2 checks the third radio, IDC_USE_3, while
    // QuickReply[1] shows in IDC_QUICK_2.
    store().QuickReplyIndex = 2;
    store().QuickReply[1] = L"稍等";
    store().SetAutoReply(1, 30, L"在吗", 120, L"再见");
    ASSERT_NE(Open(1), nullptr);
    EXPECT_TRUE(Checked(Page(), CReplyDlg::IDC_USE_3));
    EXPECT_EQ(Text(Page(), CReplyDlg::IDC_QUICK_2), CString(L"稍等"));
    EXPECT_TRUE(Checked(Page(), CReplyDlg::IDC_ENABLED));
    EXPECT_EQ(Text(Page(), CReplyDlg::IDC_DELAY_1), CString(L"30"));
    EXPECT_EQ(Text(Page(), CReplyDlg::IDC_TEXT_2), CString(L"再见"));
    EXPECT_TRUE(Enabled(Page(), CReplyDlg::IDC_TEXT_1));

    // Switched off: texts emptied, the four fields disabled, stale delays kept.
    store().SetAutoReply(0, 30, L"在吗", 120, L"再见");
    // Clicking the tab reloads the page from the store, picking up the switched-off setting.
    Command(window, CSetSystemDlg::IDC_TAB_REPLY);
    EXPECT_FALSE(Checked(Page(), CReplyDlg::IDC_ENABLED));
    EXPECT_EQ(Text(Page(), CReplyDlg::IDC_TEXT_1), CString(L""));
    EXPECT_EQ(Text(Page(), CReplyDlg::IDC_DELAY_1), CString(L"30"));
    for (int id : {CReplyDlg::IDC_DELAY_1, CReplyDlg::IDC_DELAY_2, CReplyDlg::IDC_TEXT_1, CReplyDlg::IDC_TEXT_2})
        EXPECT_FALSE(Enabled(Page(), id));
    // Switching on again makes the timed fields usable.
    Command(Page(), CReplyDlg::IDC_ENABLED);
    EXPECT_TRUE(Enabled(Page(), CReplyDlg::IDC_TEXT_2));
}

TEST_F(ReplyPageTest, SavedOnTheServerAndInTheStore) {
    ASSERT_NE(Open(1), nullptr);
    Command(Page(), CReplyDlg::IDC_USE_2);
    Type(Page(), CReplyDlg::IDC_QUICK_2, L" 我马上回来 ");
    SwitchOn();
    SetTimed(L"10", L"您好", L"300", L"还在吗");
    Command(Page(), OptionsPage::IDC_SAVE);
    // The frame holds the enabled flag, delay 1, text 1, delay 2 and text 2, separated by 0x02 and
    // GBK-encoded.
    EXPECT_EQ(AwaitSent(MSG_SET_AUTO_REPLY), Gbk(L"1\x02" L"10\x02您好\x02" L"300\x02还在吗"));
    EXPECT_EQ(AwaitBox(), CString(L"设置成功！"));
    // Choosing the second radio stores index 1, and the store keeps the quick reply's blanks.
    EXPECT_EQ(store().QuickReplyIndex, 1);
    EXPECT_EQ(store().QuickReply[1], L" 我马上回来 ");
    EXPECT_EQ(IniText("Reply", "Index"), "1");
    EXPECT_EQ(IniText("Reply", "Rp2"), Gbk(L"我马上回来"));  // the ini layer trims values
    const strAutoreply& saved = store().GetAutoReply();
    EXPECT_EQ(saved.enabled, 1);
    EXPECT_EQ(saved.delay2, 300);
    EXPECT_EQ(saved.text1, L"您好");
}

// Switched off, the frame carries "hello" twice and the delays as they
// stand, and the store holds the same as the server.
TEST_F(ReplyPageTest, SwitchedOffSendsHelloAndStoresWhatItSent) {
    store().SetAutoReply(0, 45, L"原来的", 0, L"第二条");
    ASSERT_NE(Open(1), nullptr);
    Type(Page(), CReplyDlg::IDC_DELAY_1, L"45");  // stale digits in the disabled field
    // An empty delay is sent and stored as 0.
    Type(Page(), CReplyDlg::IDC_DELAY_2, L"");
    Command(Page(), OptionsPage::IDC_SAVE);
    EXPECT_EQ(AwaitSent(MSG_SET_AUTO_REPLY), std::string("0\x02" "45\x02hello\x02" "0\x02hello"));
    AwaitBox();
    const strAutoreply& saved = store().GetAutoReply();
    EXPECT_EQ(saved.enabled, 0);
    EXPECT_EQ(saved.delay1, 45);
    EXPECT_EQ(saved.delay2, 0);
    EXPECT_EQ(saved.text1, L"hello");
    EXPECT_EQ(saved.text2, L"hello");
}

struct TimedCase {
    const char* name;
    const wchar_t* delay1;
    std::wstring text1;
    const wchar_t* delay2;
    std::wstring text2;
    const wchar_t* message;  // nullptr: accepted
};

class ReplyCheckTest : public ReplyPageTest, public testing::WithParamInterface<TimedCase> {};

// A refused save still stores the quick replies.
TEST_P(ReplyCheckTest, ChecksTheTimedReplies) {
    const TimedCase& c = GetParam();
    ASSERT_NE(Open(1), nullptr);
    Type(Page(), CReplyDlg::IDC_QUICK_1, L"快捷");
    SwitchOn();
    SetTimed(c.delay1, c.text1, c.delay2, c.text2);
    // Answers the next box so that a refusing check completes inside the save command.
    CMsgDlg::AnswerNext(IDOK);
    Command(Page(), OptionsPage::IDC_SAVE);
    EXPECT_EQ(store().QuickReply[0], L"快捷");
    const std::vector<CMsgDlg::ShownBox> shown = CMsgDlg::TakeAnsweredBoxes();
    if (!c.message) {
        EXPECT_TRUE(shown.empty());
        EXPECT_FALSE(AwaitSent(MSG_SET_AUTO_REPLY).empty());
        return;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, CString(c.message));
    // A refusal leaves the stored automatic reply switched off, as it was before.
    EXPECT_EQ(store().GetAutoReply().enabled, 0);
    EXPECT_TRUE(NothingSent(MSG_SET_AUTO_REPLY));
}

// Delays must lie between 10 and 300, so 9 and 301 are refused. A text of 199 characters passes
// and 200 fails. One hundred Chinese characters, 200 GBK bytes, fail as well.
INSTANTIATE_TEST_SUITE_P(
    Checks, ReplyCheckTest,
    testing::Values(TimedCase{"EmptyDelay", L"", L"a", L"20", L"b", L"请输入自动回复的时间!"},
                    TimedCase{"Delay9", L"9", L"a", L"20", L"b", L"请输入10到300之间的秒数字"},
                    TimedCase{"Delay301", L"20", L"a", L"301", L"b", L"请输入10到300之间的秒数字"},
                    TimedCase{"EmptyText", L"20", L"a", L"20", L"", L"请输入自动回复的内容!"},
                    TimedCase{"Text199", L"20", std::wstring(199, L'x'), L"20", L"b", nullptr},
                    TimedCase{"Text200", L"20", std::wstring(200, L'x'), L"20", L"b", L"输入内容过长！"},
                    TimedCase{"SecondText100Chinese", L"20", L"a", L"20", std::wstring(100, L'字'), L"输入内容过长！"}),
    [](const testing::TestParamInfo<TimedCase>& info) { return std::string(info.param.name); });

TEST_F(ReplyPageTest, RefusedByTheServer) {
    ASSERT_TRUE(server.Refuse(MSG_SET_AUTO_REPLY, true));
    ASSERT_NE(Open(1), nullptr);
    // On a freshly opened page the save still sends, and the server's refusal brings the failure
    // box.
    Command(Page(), OptionsPage::IDC_SAVE);
    EXPECT_EQ(AwaitBox(), CString(L"设置失败！"));
}

}  // namespace
