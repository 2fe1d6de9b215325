/*
 * Tests of the options window as a whole: which page a WM_OPEN_SYSTEM_SET request shows and that
 * an open window takes later requests, the fixed layout of tabs, pages and buttons, which pages
 * reload on a tab click, and how the window closes. Parameterised suites check the box each page
 * shows when the server accepts or refuses its request, and that a save whose info.ini cannot be
 * written leaves the store unchanged and sends nothing. PageTest maps a page index to the window's
 * page member in tab order.
 */
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "CInfoMgr.h"
#include "CRect.h"
#include "CUtility.h"
#include "EventWait.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "options/CBasicSetDlg.h"
#include "options/CPerSetDlg.h"
#include "options/CPwdSetDlg.h"
#include "options/CRobotSetDlg.h"
#include "options/CReplyDlg.h"
#include "options/CSelectLoginDLg.h"
#include "OptionsFixture.h"

namespace {

using OptionsWindowTest = OptionsTest;

// The child's screen rectangle converted into the parent's client coordinates.
CRect PlaceIn(CWnd* parent, CWnd* child) {
    CRect place;
    child->GetWindowRect(&place);
    parent->ScreenToClient(&place);
    return place;
}

TEST_F(OptionsWindowTest, OpensOnThePageAskedForAndTheOpenWindowTakesTheNextRequest) {
    ASSERT_NE(Open(3), nullptr);
    EXPECT_EQ(window->ShownTab(), CSetSystemDlg::IDC_TAB_PASSWORD);
    EXPECT_TRUE(Checked(window, CSetSystemDlg::IDC_TAB_PASSWORD));
    CSetSystemDlg* first = window;

    // The second request reuses the window and only switches its page.
    EXPECT_EQ(Open(2), first);
    EXPECT_EQ(window->ShownTab(), CSetSystemDlg::IDC_TAB_BASIC);
    EXPECT_TRUE(Checked(window, CSetSystemDlg::IDC_TAB_BASIC));
    EXPECT_FALSE(Checked(window, CSetSystemDlg::IDC_TAB_PASSWORD));
    EXPECT_EQ(bus.Count(WM_OPEN_SYSTEM_SET), 2);  // the first request's second round, then the second

    // Out of range: raised, the page stays.
    for (WPARAM page : {WPARAM{6}, static_cast<WPARAM>(-1)}) {
        // The six tabs have indexes 0 to 5; -1 converts to the largest WPARAM.
        EXPECT_EQ(Open(page), first);
        EXPECT_EQ(window->ShownTab(), CSetSystemDlg::IDC_TAB_BASIC);
    }
    Open(4);
    EXPECT_TRUE(Checked(window, CSetSystemDlg::IDC_TAB_ROBOT));
    EXPECT_EQ(window->ShownTab(), CSetSystemDlg::IDC_TAB_ROBOT);
}

TEST_F(OptionsWindowTest, Layout) {
    ASSERT_NE(Open(0), nullptr);
    CRect client;
    window->GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, CSetSystemDlg::WIDTH, CSetSystemDlg::HEIGHT));
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(title, CString(L"选项设置"));
    // Tabs are 36 high and 39 apart: index 2 spans 108 to 144.
    const int tops[] = {30, 69, 108, 147, 186, 225};
    const wchar_t* texts[] = {L"个人设置", L"自动回复", L"基本设置", L"安全设置", L"机器人设置", L"常规设置"};
    for (int page = 0; page < CSetSystemDlg::PAGE_COUNT; ++page) {
        CWnd* tab = window->GetDlgItem(CSetSystemDlg::TabOf(page));
        EXPECT_EQ(PlaceIn(window, tab), CRect(1, tops[page], 147, tops[page] + 36)) << page;
        EXPECT_EQ(Text(window, CSetSystemDlg::TabOf(page)), CString(texts[page]));
    }
    const CWnd* pages[] = {window->m_pPerSetDlg, window->m_pReplyDlg, window->m_pBasicSetDlg, window->m_pPwdSetDlg,
                           window->m_pSelectLoginDlg};
    for (const CWnd* page : pages) {
        ASSERT_NE(page, nullptr);
        // Each of these five pages sits at 147,26 and is 431 by 427; save and cancel are 72 by 26
        // with a 2 pixel gap between them.
        EXPECT_EQ(PlaceIn(window, const_cast<CWnd*>(page)), CRect(147, 26, 147 + 431, 26 + 427));
        EXPECT_EQ(PlaceIn(const_cast<CWnd*>(page), page->GetDlgItem(OptionsPage::IDC_SAVE)), CRect(274, 397, 346, 423));
        EXPECT_EQ(PlaceIn(const_cast<CWnd*>(page), page->GetDlgItem(OptionsPage::IDC_CANCEL)), CRect(348, 397, 420, 423));
    }
    EXPECT_EQ(PlaceIn(window, window->GetDlgItem(ToolWindow::IDC_CLOSE)), CRect(561, 6, 573, 17));
    EXPECT_FALSE(Enabled(window, CSetSystemDlg::IDC_MAXIMIZE));
}

// Basic and auto-reply pages are filled again when their tab is chosen; the
// others keep what they show.
TEST_F(OptionsWindowTest, ChoosingATabReloadsOnlyTheBasicAndAutoReplyPages) {
    // Idle time 10 in info.ini is what the basic page reloads over the typed 42.
    ASSERT_TRUE(CUtility::Instance()->WriteIniInt("CState", "Time", 10, "1001\\info.ini"));
    ASSERT_NE(Open(0), nullptr);
    Type(window->m_pPerSetDlg, CPerSetDlg::IDC_MOBILE, L"13800000000");
    Type(window->m_pBasicSetDlg, CBasicSetDlg::IDC_IDLE_MINUTES, L"42");
    Type(window->m_pReplyDlg, CReplyDlg::IDC_QUICK_1, L"unsaved");
    store().QuickReply[0] = L"stored";
    Command(window, CSetSystemDlg::IDC_TAB_BASIC);
    EXPECT_EQ(window->ShownTab(), CSetSystemDlg::IDC_TAB_BASIC);
    EXPECT_EQ(Text(window->m_pBasicSetDlg, CBasicSetDlg::IDC_IDLE_MINUTES), CString(L"10"));
    Command(window, CSetSystemDlg::IDC_TAB_REPLY);
    EXPECT_EQ(Text(window->m_pReplyDlg, CReplyDlg::IDC_QUICK_1), CString(L"stored"));
    Command(window, CSetSystemDlg::IDC_TAB_PERSONAL);
    EXPECT_EQ(window->ShownTab(), CSetSystemDlg::IDC_TAB_PERSONAL);
    // The personal page was not reloaded, so the typed number is still shown.
    EXPECT_EQ(Text(window->m_pPerSetDlg, CPerSetDlg::IDC_MOBILE), CString(L"13800000000"));
    EXPECT_TRUE(Checked(window, CSetSystemDlg::IDC_TAB_PERSONAL));
    EXPECT_FALSE(Checked(window, CSetSystemDlg::IDC_TAB_REPLY));
}

// A reply that answers no request of its kind is ignored: no box, nothing stored.
TEST_F(OptionsWindowTest, RepliesNobodyAskedForAreIgnored) {
    ASSERT_NE(Open(0), nullptr);
    const std::string logon = store().GetLogonInfo()->password;
    // Each of these replies arrives while no request of its kind is outstanding.
    Reply(MSG_SET_PWD, std::string("\0\0", 2));
    Reply(MSG_SET_MY_INFO, Gbk(L"新名字\x02\x02\x02\x02\x02\x02\x02"));
    Reply(MSG_SET_AUTO_REPLY, "Y");
    Reply(MSG_SET_INPUT_PREVIEW, "Y");
    Reply(MSG_MY_INFO, Gbk(L"别人\x02\x02\x02\x02\x02\x02\x02" L"0"));
    // A marker the window does not take shows every earlier reply was offered.
    Reply(MSG_GET_BULLETIN, "");
    ASSERT_TRUE(PumpUntil([&] { return Delivered(MSG_GET_BULLETIN); }));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(store().GetLogonInfo()->password, logon);
    EXPECT_EQ(me->name, L"王经理");
    EXPECT_EQ(me->realName, L"王芳");
    EXPECT_EQ(bus.Count(WM_MY_INFO_CHANGED), 0);
}

// The server's answer to each page's request, shown as the text table gives it.
struct OutcomeCase {
    const char* name;
    WPARAM page;
    std::vector<std::pair<int, std::wstring>> fields;
    short code;
    bool refused;
    const wchar_t* box;
};

// The page of that index in the open window.
class PageTest : public OptionsTest {
protected:
    // The index order is the tab order of the Layout test and must be 0 to 5.
    CWnd* PageAt(WPARAM page) const {
        CWnd* const pages[] = {window->m_pPerSetDlg, window->m_pReplyDlg,   window->m_pBasicSetDlg,
                               window->m_pPwdSetDlg, window->m_pRobotSetDlg, window->m_pSelectLoginDlg};
        return pages[page];
    }
};

class OutcomeTextTest : public PageTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTextTest, ShowsTheTextOfTheTextTable) {
    const OutcomeCase& outcome = GetParam();
    // Refusal is set before the window opens, so the page's request already meets it.
    ASSERT_TRUE(server.Refuse(outcome.code, outcome.refused));
    ASSERT_NE(Open(outcome.page), nullptr);
    CWnd* page = PageAt(outcome.page);
    for (const auto& [id, text] : outcome.fields) Type(page, id, text);
    Command(page, OptionsPage::IDC_SAVE);
    // The request must reach the server before the box is awaited; in the OldPasswordWrong case it
    // is still expected to be sent.
    AwaitSent(outcome.code);
    EXPECT_EQ(AwaitBox(), CString(outcome.box));
}

// Password cases type 1234, the fixture's stored password, as the old one, or 9999 to get the
// wrong-old-password box without a refusal.
INSTANTIATE_TEST_SUITE_P(
    Replies, OutcomeTextTest,
    testing::Values(
        OutcomeCase{"DetailsSaved", 0, {{CPerSetDlg::IDC_NAME, L"小王"}}, MSG_SET_MY_INFO, false, L"修改成功！"},
        OutcomeCase{"DetailsRefused", 0, {{CPerSetDlg::IDC_NAME, L"小王"}}, MSG_SET_MY_INFO, true, L"修改失败"},
        OutcomeCase{"AutoRepliesSet", 1, {}, MSG_SET_AUTO_REPLY, false, L"设置成功！"},
        OutcomeCase{"AutoRepliesRefused", 1, {}, MSG_SET_AUTO_REPLY, true, L"设置失败！"},
        OutcomeCase{"PreviewSet", 2, {{CBasicSetDlg::IDC_IDLE_MINUTES, L"10"}}, MSG_SET_INPUT_PREVIEW, false,
                    L"设置成功！"},
        OutcomeCase{"PreviewRefused", 2, {{CBasicSetDlg::IDC_IDLE_MINUTES, L"10"}}, MSG_SET_INPUT_PREVIEW, true,
                    L"设置失败！"},
        OutcomeCase{"PasswordChanged", 3,
                    {{CPwdSetDlg::IDC_OLD, L"1234"}, {CPwdSetDlg::IDC_NEW, L"abcd"}, {CPwdSetDlg::IDC_AGAIN, L"abcd"}},
                    MSG_SET_PWD, false, L"修改成功！"},
        OutcomeCase{"OldPasswordWrong", 3,
                    {{CPwdSetDlg::IDC_OLD, L"9999"}, {CPwdSetDlg::IDC_NEW, L"abcd"}, {CPwdSetDlg::IDC_AGAIN, L"abcd"}},
                    MSG_SET_PWD, false, L"旧密码错误！"},
        OutcomeCase{"PasswordRefused", 3,
                    {{CPwdSetDlg::IDC_OLD, L"1234"}, {CPwdSetDlg::IDC_NEW, L"abcd"}, {CPwdSetDlg::IDC_AGAIN, L"abcd"}},
                    MSG_SET_PWD, true, L"修改失败"}),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

// What the auto-reply and basic pages keep in the store besides info.ini.
struct SavedSettings {
    int quickReplyIndex;
    std::vector<std::wstring> quickReplies;
    std::wstring hotKey;
    bool away;
    int awayTime;
    int awayState;
    // Member-wise equality lets one EXPECT_EQ compare two snapshots.
    bool operator==(const SavedSettings&) const = default;
};

// Copies the three quick replies and the other store fields that the two pages can change.
SavedSettings SettingsIn(const CInfoMgr& store) {
    return {store.QuickReplyIndex,
            {store.QuickReply[0], store.QuickReply[1], store.QuickReply[2]},
            store.CatchScreenKey,
            store.Away,
            store.AwayTime,
            store.AwayState};
}

// A save whose info.ini cannot be written says so and changes nothing.
struct FailedSaveCase {
    const char* name;
    WPARAM page;
    std::vector<std::pair<int, std::wstring>> fields;
    std::vector<int> checked;
    short request;
};

class FailedSaveTest : public PageTest, public testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedSaveTest, LeavesTheStoreAsItWas) {
    const FailedSaveCase& save = GetParam();
    // Known values, so the snapshot shows whether the failed save touched them.
    store().QuickReplyIndex = 0;
    store().QuickReply[0] = L"稍等";
    store().CatchScreenKey = L"Ctrl + Alt + Q";
    store().Away = false;
    store().AwayTime = 5;
    store().AwayState = CBasicSetDlg::STATE_AWAY;
    const SavedSettings before = SettingsIn(store());
    ASSERT_NE(Open(save.page), nullptr);
    CWnd* page = PageAt(save.page);
    for (const auto& [id, text] : save.fields) Type(page, id, text);
    for (int id : save.checked)
        if (!Checked(page, id)) Command(page, id);
    const std::filesystem::path file = TestProgramFolder::Path() / std::to_string(kOwnId) / "info.ini";
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);  // a folder where the file should be
    const std::vector<CMsgDlg::ShownBox> shown = SaveAnswering(page);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, CString(L"设置失败！"));
    EXPECT_EQ(SettingsIn(store()), before);
    // After the failed save the page's request never reaches the server.
    EXPECT_TRUE(NothingSent(save.request));
}

// QuickReplies changes a text and selects the third reply; BasicSettings changes the idle minutes
// and two options.
INSTANTIATE_TEST_SUITE_P(
    Pages, FailedSaveTest,
    testing::Values(FailedSaveCase{"QuickReplies", 1, {{CReplyDlg::IDC_QUICK_1, L"马上回来"}}, {CReplyDlg::IDC_USE_3},
                                   MSG_SET_AUTO_REPLY},
                    FailedSaveCase{"BasicSettings", 2, {{CBasicSetDlg::IDC_IDLE_MINUTES, L"30"}},
                                   {CBasicSetDlg::IDC_IDLE_SWITCH, CBasicSetDlg::IDC_HOT_KEY_OFF}, MSG_SET_INPUT_PREVIEW}),
    [](const testing::TestParamInfo<FailedSaveCase>& info) { return std::string(info.param.name); });

TEST_F(OptionsWindowTest, ClosesThroughItsTimer) {
    ASSERT_NE(Open(0), nullptr);
    // Any timer id, 77 here, closes the window at once.
    window->SendMessage(WM_TIMER, 77);  // any timer
    EXPECT_FALSE(IsWindow(windowHandle));

    ASSERT_NE(Open(1), nullptr);
    Command(window, ToolWindow::IDC_CLOSE);
    // The close button arms TIMER_CLOSE with 20; a reply page cancel leaves it at 20, a personal
    // page cancel re-arms it with 10.
    EXPECT_EQ(window->GetActiveTimers().at(ToolWindow::TIMER_CLOSE), 20u);
    Command(window->m_pReplyDlg, OptionsPage::IDC_CANCEL);
    EXPECT_EQ(window->GetActiveTimers().at(ToolWindow::TIMER_CLOSE), 20u);
    Command(window->m_pPerSetDlg, OptionsPage::IDC_CANCEL);
    EXPECT_EQ(window->GetActiveTimers().at(ToolWindow::TIMER_CLOSE), 10u);
    ASSERT_TRUE(EventWait::Until([&] { return !IsWindow(windowHandle); }));
}

// Enter and Escape on a page do nothing.
TEST_F(OptionsWindowTest, PagesSwallowEnterAndEscape) {
    ASSERT_NE(Open(2), nullptr);
    for (int id : {IDOK, IDCANCEL}) window->m_pBasicSetDlg->SendMessage(WM_COMMAND, id);
    // Neither key armed a close timer or hid the page.
    EXPECT_TRUE(window->GetActiveTimers().empty());
    EXPECT_TRUE(window->m_pBasicSetDlg->IsWindowVisible());
}

}  // namespace
