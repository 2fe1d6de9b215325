// The main window's side of the bus, its window messages, its commands and
// what it tells the host window.
#include <QApplication>
#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <QWidget>

#include "CListCtrl.h"
#include "common/CMsgDlg.h"
#include "conversations/CMyTabCtrl.h"
#include "CUtility.h"
#include "EventWait.h"
#include "HostMessages.h"
#include "leavewords/CLeavewordDlg.h"
#include "main/VekDeskMessages.h"
#include "MainWindowFixture.h"
#include "MsgCodes.h"
#include "options/CBasicSetDlg.h"
#include "options/CSetSystemDlg.h"
#include "records/CChatManagerDlg.h"
#include "ShownWindows.h"
#include "SoundRecorder.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

namespace {

std::vector<QWidget*> ShownCaptioned(const wchar_t* caption) {
    std::vector<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == QString::fromWCharArray(caption)) found.push_back(widget);
    return found;
}

class MainWindowBusTest : public MainWindowTest {
protected:
    CListCtrl& Visitors() const { return *static_cast<CListCtrl*>(window->GetDlgItem(VekDeskDlg::IDC_VISITORS)); }
    // A visitor talking to the operator, with a row in the list.
    strWebInfo* TalkingVisitor(const std::string& key, const wchar_t* name) {
        EXPECT_TRUE(Deliver(MSG_CHAT_WEB, VisitorHead(5, key) + "1" + Gbk((std::wstring(L"你好\x02") + name).c_str())));
        return store().FindWeb(key.c_str());
    }
    void Command(int id) { window->SendMessage(WM_COMMAND, static_cast<WPARAM>(id)); }
};

struct ToolCase {
    const char* name;
    UINT message;
    const wchar_t* caption;
};

class ToolWindowBusTest : public MainWindowBusTest, public testing::WithParamInterface<ToolCase> {};

// The first request makes the window; the second finds it open: the window
// raises itself and takes the message, so there is still only one.
TEST_P(ToolWindowBusTest, OneWindowForTwoRequests) {
    OpenWindow();
    const ToolCase& c = GetParam();
    EXPECT_TRUE(window->OnReadWindowMsg(c.message, 0, 0));
    ASSERT_EQ(ShownCaptioned(c.caption).size(), 1u);
    window->SendWindowMsg(c.message, 0, 0);
    EXPECT_EQ(ShownCaptioned(c.caption).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Bus, ToolWindowBusTest,
                         testing::Values(ToolCase{"PhraseSettings", WM_OPEN_PHRASE_SET, L"常用语设置"},
                                         ToolCase{"Options", WM_OPEN_SYSTEM_SET, L"选项设置"},
                                         ToolCase{"Bulletins", WM_OPEN_BULLETIN, L"公告"},
                                         ToolCase{"Sms", WM_OPEN_SMS, L"短信平台"},
                                         ToolCase{"LeaveWords", WM_OPEN_LEAVE_WORD, L"留言"}),
                         [](const testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowBusTest, ClosedToolWindowGoesAndTheNextRequestMakesANewOne) {
    OpenWindow();
    window->SendWindowMsg(WM_OPEN_LEAVE_WORD, 0, 0);
    ASSERT_EQ(ShownWindows<CLeavewordDlg>().size(), 1u);
    ShownWindows<CLeavewordDlg>()[0]->SendMessage(WM_COMMAND, CLeavewordDlg::IDC_CLOSE);
    ASSERT_TRUE(EventWait::Until([] { return ShownWindows<CLeavewordDlg>().empty(); }));
    window->SendWindowMsg(WM_OPEN_LEAVE_WORD, 0, 0);
    EXPECT_EQ(ShownWindows<CLeavewordDlg>().size(), 1u);
}

// The page travels a second time on the bus, so the new window shows it.
TEST_F(MainWindowBusTest, OptionsOpenOnThePageAskedFor) {
    OpenWindow();
    window->SendWindowMsg(WM_OPEN_SYSTEM_SET, 3, 0);
    ASSERT_EQ(ShownWindows<CSetSystemDlg>().size(), 1u);
    EXPECT_EQ(ShownWindows<CSetSystemDlg>()[0]->ShownTab(), CSetSystemDlg::TabOf(3));
    window->SendWindowMsg(WM_OPEN_SYSTEM_SET, 5, 0);
    ASSERT_EQ(ShownWindows<CSetSystemDlg>().size(), 1u);
    EXPECT_EQ(ShownWindows<CSetSystemDlg>()[0]->ShownTab(), CSetSystemDlg::TabOf(5));
}

// Each request opens a record manager of its own; a peer is selected in it.
TEST_F(MainWindowBusTest, ChatManagerOpensForEachRequestWithItsPeer) {
    OpenWindow();
    strWebInfo* visitor = TalkingVisitor("V-1", L"甲");
    // Without a local database each manager says it has no records.
    CMsgDlg::AnswerNext(IDOK);
    CMsgDlg::AnswerNext(IDOK);
    EXPECT_TRUE(window->OnReadWindowMsg(WM_OPEN_CHAT_MANAGER, 0, 0));
    EXPECT_TRUE(window->OnReadWindowMsg(WM_OPEN_CHAT_MANAGER, reinterpret_cast<WPARAM>(visitor), 0));
    const std::vector<CChatManagerDlg*> managers = ShownWindows<CChatManagerDlg>();
    ASSERT_EQ(managers.size(), 2u);
    const bool onePerPeer = (managers[0]->GetInitialPeer() == visitor) != (managers[1]->GetInitialPeer() == visitor);
    EXPECT_TRUE(onePerPeer);
}

// The counter goes back to 0 when the main window opens the list or the
// button is pressed, not when an open list takes the request.
TEST_F(MainWindowBusTest, LeaveWordCounterResetsOnlyWhenTheMainWindowOpensTheList) {
    OpenWindow();
    const std::string leaveWord = Gbk(L"2024-01-01\x02张三\x02z@example.com\x02" L"123\x02你好");
    ASSERT_TRUE(Deliver(MSG_GET_LEAVE_WORD, leaveWord));
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_LEAVE_WORD), CString(L"留言(1)"));
    window->SendWindowMsg(WM_OPEN_LEAVE_WORD, 0, 0);
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_LEAVE_WORD), CString(L"留言(0)"));
    ASSERT_TRUE(Deliver(MSG_GET_LEAVE_WORD, leaveWord));
    window->SendWindowMsg(WM_OPEN_LEAVE_WORD, 0, 0);
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_LEAVE_WORD), CString(L"留言(1)"));
    Command(VekDeskDlg::IDC_LEAVE_WORD);
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_LEAVE_WORD), CString(L"留言(0)"));
    EXPECT_EQ(ShownWindows<CLeavewordDlg>().size(), 1u);
}

TEST_F(MainWindowBusTest, BulletinArrivingShowsTheNoticeAndCounts) {
    OpenWindow();
    const CString content(L"今晚系统维护");
    EXPECT_TRUE(window->OnReadWindowMsg(WM_BULLETIN_ARRIVED, reinterpret_cast<WPARAM>(&content), 0));
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_NOTICE_LINE), content);
    EXPECT_TRUE(window->GetDlgItem(VekDeskDlg::IDC_NOTICE_LINE)->IsWindowVisible());
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_BULLETIN), CString(L"公告(1)"));
    // The notice line opens the list and hides the strip.
    Command(VekDeskDlg::IDC_NOTICE_LINE);
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_BULLETIN), CString(L"公告(0)"));
    EXPECT_FALSE(window->GetDlgItem(VekDeskDlg::IDC_NOTICE_LINE)->IsWindowVisible());
    EXPECT_EQ(ShownCaptioned(L"公告").size(), 1u);
}

TEST_F(MainWindowBusTest, TitleAndOwnNameFollowTheStore) {
    OpenWindow();
    ASSERT_TRUE(Deliver(MSG_LOGON, LogonPayload("S", {"1001\x04" + Gbk(L"小王") + "\x04" "1"})));
    store().SetTitle(L"维克客服");
    EXPECT_TRUE(window->OnReadWindowMsg(WM_TITLE_CHANGED, 0, 0));
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_TITLE), CString(L"维克客服"));
    store().GetMyInfo()->name = L"王经理";
    EXPECT_TRUE(window->OnReadWindowMsg(WM_MY_INFO_CHANGED, 0, 0));
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_OWN_NAME), CString(L"王经理(1001)"));
}

// The request sound follows the settings the logon read and the options
// window's sounds box, from the next line on; another program's change to
// the file waits for the next logon.
TEST_F(MainWindowBusTest, RequestSoundFollowsTheLogonAndTheOptionsWindow) {
    OpenWindow();
    ASSERT_TRUE(Deliver(MSG_LOGON, LogonPayload("S", {"1001\x04" + Gbk(L"小王") + "\x04" "1"})));
    SoundRecorder sounds;
    const auto soundsOfALine = [&] {
        const std::size_t before = sounds.played.size();
        EXPECT_TRUE(TalkingVisitor("V-1", L"甲"));
        return sounds.played.size() - before;
    };
    EXPECT_EQ(soundsOfALine(), 1u);
    window->SendWindowMsg(WM_OPEN_SYSTEM_SET, 2, 0);
    ASSERT_EQ(ShownWindows<CSetSystemDlg>().size(), 1u);
    CBasicSetDlg* basicPage = ShownWindows<CSetSystemDlg>()[0]->m_pBasicSetDlg;
    auto& soundsBox = *static_cast<CButton*>(basicPage->GetDlgItem(CBasicSetDlg::IDC_SOUND));
    ASSERT_EQ(soundsBox.GetCheck(), BST_CHECKED);
    soundsBox.Click();
    EXPECT_EQ(soundsOfALine(), 0u);
    soundsBox.Click();
    EXPECT_EQ(soundsOfALine(), 1u);
    ASSERT_TRUE(CUtility::Instance()->WriteIniInt("Set", "Sound", 0, "1001\\info.ini"));
    EXPECT_EQ(soundsOfALine(), 1u);
    EXPECT_EQ(sounds.played.front(), TestProgramFolder::Path() / "vocality" / "Alarm3.wav");
}

// A visitor still in state 1 keeps the row; one who left loses it.
TEST_F(MainWindowBusTest, WebStateChangedRemovesOnlyAVisitorWhoLeft) {
    OpenWindow();
    strWebInfo* visitor = TalkingVisitor("V-1", L"甲");
    EXPECT_TRUE(window->OnReadWindowMsg(WM_WEB_STATE_CHANGED, reinterpret_cast<WPARAM>(visitor), 0));
    EXPECT_EQ(Visitors().GetItemCount(), 1);
    visitor->state = 0;
    EXPECT_TRUE(window->OnReadWindowMsg(WM_WEB_STATE_CHANGED, reinterpret_cast<WPARAM>(visitor), 0));
    EXPECT_EQ(Visitors().GetItemCount(), 0);
}

TEST_F(MainWindowBusTest, ShowInfoRenewsTheRowText) {
    OpenWindow();
    strWebInfo* visitor = TalkingVisitor("V-1", L"甲");
    visitor->displayName = L"王先生";
    EXPECT_TRUE(window->OnReadWindowMsg(WM_SHOW_INFO, reinterpret_cast<WPARAM>(visitor), 0));
    EXPECT_EQ(Visitors().GetItemText(0, 0), CString(L"王先生\r\n正在对话中..."));
}

TEST_F(MainWindowBusTest, OpenChatReachesTheConversationArea) {
    OpenWindow();
    strUserInfo colleague;
    colleague.userId = 1002;
    EXPECT_TRUE(window->OnReadWindowMsg(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(static_cast<strPeerInfo*>(&colleague)), 0));
    EXPECT_NE(Integrated()->GetTabStrip().GetPane(&colleague), nullptr);
    EXPECT_TRUE(window->OnReadWindowMsg(WM_PEER_UPDATED, reinterpret_cast<WPARAM>(static_cast<strPeerInfo*>(&colleague)), 0));
    EXPECT_TRUE(window->OnReadWindowMsg(WM_SIDE_PANEL_CHANGED, 0, 0));
    Integrated()->GetTabStrip().RemoveAll();
}

struct ActivityCase {
    const char* name;
    bool mainInFront;
    UINT shownTab;
    bool peerPaneSelected;
    bool hostTold;
};

class PeerActivityTest : public MainWindowBusTest, public testing::WithParamInterface<ActivityCase> {};

// The tab is always marked; the host hears of it unless the operator is
// looking at the conversations tab of the window in front, with another
// pane selected.
TEST_P(PeerActivityTest, HostIsToldUnlessTheOperatorSeesTheMarkedTab) {
    OpenWindow();
    const ActivityCase& c = GetParam();
    strUserInfo first;
    first.userId = 1002;
    strUserInfo second;
    second.userId = 1003;
    for (strUserInfo* peer : {&first, &second})
        window->OnReadWindowMsg(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(static_cast<strPeerInfo*>(peer)), 0);
    CMyTabCtrl& strip = Integrated()->GetTabStrip();
    strip.SelectPane(strip.GetPane(c.peerPaneSelected ? &first : &second));
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, L"other", WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 0));
    CWnd& front = c.mainInFront ? static_cast<CWnd&>(*window) : other;
    front.ShowWindow(SW_SHOW);
    front.SetForegroundWindow();
    ASSERT_TRUE(EventWait::Until([&] { return ::GetForegroundWindow() == front.m_hWnd; }));
    window->SendMessage(WM_SHOW_TAB, c.shownTab);

    EXPECT_TRUE(window->OnReadWindowMsg(WM_PEER_ACTIVITY, reinterpret_cast<WPARAM>(static_cast<strPeerInfo*>(&first)), 0));
    EXPECT_EQ(host.Count(WM_PEER_ACTIVITY), c.hostTold ? 1 : 0);
    if (c.hostTold && !host.others.empty()) {
        EXPECT_EQ(host.others.back().wParam, reinterpret_cast<WPARAM>(static_cast<strPeerInfo*>(&first)));
    }
    other.DestroyWindow();
    strip.RemoveAll();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PeerActivityTest,
    testing::Values(ActivityCase{"AnotherPaneShown", true, VekDeskDlg::IDC_TAB_TALK, false, false},
                    ActivityCase{"ItsPaneShown", true, VekDeskDlg::IDC_TAB_TALK, true, true},
                    ActivityCase{"AnotherMainTab", true, VekDeskDlg::IDC_TAB_CRM, false, true},
                    ActivityCase{"AnotherWindowInFront", false, VekDeskDlg::IDC_TAB_TALK, false, true}),
    [](const testing::TestParamInfo<ActivityCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowBusTest, PeerFocusedIsPostedToTheHost) {
    OpenWindow();
    strUserInfo colleague;
    EXPECT_TRUE(window->OnReadWindowMsg(WM_PEER_FOCUSED, reinterpret_cast<WPARAM>(static_cast<strPeerInfo*>(&colleague)), 0));
    EXPECT_EQ(host.Count(WM_PEER_FOCUSED), 0);  // posted, not sent
    ASSERT_TRUE(EventWait::Until([&] { return host.Count(WM_PEER_FOCUSED) == 1; }));
    EXPECT_EQ(host.others.back().wParam, reinterpret_cast<WPARAM>(static_cast<strPeerInfo*>(&colleague)));
}

TEST_F(MainWindowBusTest, MessagesOutsideTheTableAreNotTaken) {
    OpenWindow();
    for (const UINT message : {WM_LOGON_DONE, WM_PHRASE_RELOAD, WM_END_ALL_DIALOG, WM_WEB_INFO_REVISED,
                               WM_ROBOT_STATE_CHANGED, WM_USER + 0x999}) {
        EXPECT_FALSE(window->OnReadWindowMsg(message, 0, 0)) << std::hex << message;
    }
}

// Stands in for the desktop's opener of the addresses the client may open.
class AddressOpener : public QObject {
    Q_OBJECT

public:
    AddressOpener() {
        for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~AddressOpener() override {
        for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    Q_INVOKABLE void Open(const QUrl& url) { opened.push_back(url.toString().toStdWString()); }

    std::vector<std::wstring> opened;

private:
    static constexpr const char* kSchemes[] = {"http", "https", "mailto", "file"};
};

struct HelpCase {
    const char* name;
    const char* helpUrl;    // null: no HelpUrl in the client ini
    const wchar_t* opened;  // null: nothing opens
};

class HelpTest : public MainWindowBusTest, public testing::WithParamInterface<HelpCase> {};

// The help button's message opens the client ini's help address once, with
// the desktop's opener, as far as the client opens such an address at all.
TEST_P(HelpTest, OpenHelpOpensTheHelpAddressOfTheClientIni) {
    const HelpCase& c = GetParam();
    if (c.helpUrl) {
        ASSERT_TRUE(CUtility::Instance()->WriteIniString("Web", "HelpUrl", c.helpUrl, "VekClient.ini"));
    }
    OpenWindow();
    AddressOpener opener;
    EXPECT_TRUE(window->OnReadWindowMsg(WM_OPEN_HELP, 0, 0));
    std::vector<std::wstring> expected;
    if (c.opened) expected.push_back(c.opened);
    EXPECT_EQ(opener.opened, expected);
    EXPECT_TRUE(host.others.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, HelpTest,
    testing::Values(HelpCase{"Web", "http://127.0.0.1:18080/help.html?lang=zh&v=2",
                             L"http://127.0.0.1:18080/help.html?lang=zh&v=2"},
                    HelpCase{"Secure", "https://help.example.com/desk/", L"https://help.example.com/desk/"},
                    HelpCase{"SchemeInCapitals", "HTTP://help.example.com/", L"http://help.example.com/"},
                    HelpCase{"Mail", "mailto:help@example.com", L"mailto:help@example.com"},
                    HelpCase{"NoAddress", nullptr, nullptr},
                    HelpCase{"LocalProgram", "file:///bin/sh", nullptr},
                    HelpCase{"ProgramName", "calc.exe", nullptr}),
    [](const testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------- the host

struct MenuCase {
    const char* name;
    UINT busMessage;
    int broadcasts;
};

class HostMenuTest : public MainWindowBusTest, public testing::WithParamInterface<MenuCase> {};

// Whatever number the host sends goes on the bus, without parameters; the
// window lives on.
TEST_P(HostMenuTest, MenuCommandBroadcastsTheHostsNumber) {
    OpenWindow();
    BusRecorder bus;
    window->SendMessage(WM_MENU_COMMAND, GetParam().busMessage);
    EXPECT_EQ(bus.Count(GetParam().busMessage), GetParam().broadcasts);
    EXPECT_TRUE(IsWindow(windowHandle));
}

INSTANTIATE_TEST_SUITE_P(Messages, HostMenuTest,
                         // The options window's page travels twice (see OptionsOpenOnThePageAskedFor).
                         testing::Values(MenuCase{"LeaveWords", WM_OPEN_LEAVE_WORD, 1},
                                         MenuCase{"Options", WM_OPEN_SYSTEM_SET, 2},
                                         MenuCase{"PhraseSettings", WM_OPEN_PHRASE_SET, 1},
                                         MenuCase{"Help", WM_OPEN_HELP, 1},
                                         MenuCase{"EndAllDialogs", WM_END_ALL_DIALOG, 1},
                                         MenuCase{"RobotStateChanged", WM_ROBOT_STATE_CHANGED, 1},
                                         MenuCase{"TitleChanged", WM_TITLE_CHANGED, 1},
                                         // Messages that carry a record arrive without one.
                                         MenuCase{"WebStateChanged", WM_WEB_STATE_CHANGED, 1},
                                         MenuCase{"OpenChat", WM_OPEN_CHAT, 1},
                                         MenuCase{"PeerActivity", WM_PEER_ACTIVITY, 1},
                                         MenuCase{"NotifyAccept", WM_NOTIFY_ACCEPT, 1},
                                         MenuCase{"KnowledgeHandOff", WM_SET_CHAT2KNOWBASE, 1},
                                         MenuCase{"NoneOfOurs", WM_USER + 0x999, 1}),
                         [](const testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowBusTest, MenuButtonAsksTheHost) {
    OpenWindow();
    Command(VekDeskDlg::IDC_MENU);
    EXPECT_EQ(host.Count(WM_MENU_COMMAND), 1);
}

TEST_F(MainWindowBusTest, SwitchToClassicGoesOnOnlyAfterYes) {
    OpenWindow();
    strUserInfo colleague;
    colleague.userId = 1002;
    window->OnReadWindowMsg(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(static_cast<strPeerInfo*>(&colleague)), 0);

    CMsgDlg::AnswerNext(IDNO);
    Command(VekDeskDlg::IDC_CHANGE);
    const std::vector<CMsgDlg::ShownBox> boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CString(L"您是否想转换到经典模式"));
    EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(host.Count(WM_SWITCH_TO_CLASSIC), 0);
    EXPECT_EQ(Integrated()->GetTabStrip().GetItemCount(), 1);

    CMsgDlg::AnswerNext(IDYES);
    Command(VekDeskDlg::IDC_CHANGE);
    EXPECT_EQ(host.Count(WM_SWITCH_TO_CLASSIC), 1);
    EXPECT_EQ(Integrated()->GetTabStrip().GetItemCount(), 0);
    EXPECT_EQ(panes.closeNowCalls, 1);
}

// Enter and Escape reach the window as IDOK and IDCANCEL; it stays.
TEST_F(MainWindowBusTest, EnterAndEscapeDoNotCloseTheWindow) {
    OpenWindow();
    Command(IDOK);
    Command(IDCANCEL);
    WindowProbe::ProcessEvents(50);  // nothing may close it
    EXPECT_TRUE(IsWindow(windowHandle));
    EXPECT_TRUE(window->IsWindowVisible());
}

TEST_F(MainWindowBusTest, ShowMessageShowsTheSkinnedBox) {
    OpenWindow();
    const CString text(L"保存成功");
    CMsgDlg::AnswerNext(IDOK);
    window->SendMessage(WM_SHOW_MESSAGE, reinterpret_cast<WPARAM>(&text), MB_ICONINFORMATION);
    const std::vector<CMsgDlg::ShownBox> boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].caption, CString(L"Vekora"));
    EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_ICONINFORMATION));
}

}  // namespace

#include "MainWindowBusTest.moc"
