// The classic main window's own layout, commands and timers, and where it
// answers frames, bus messages and page calls apart from the tabbed window.

#include "ClassicFixture.h"
#include "common/CMsgDlg.h"
#include "conversations/CClassicFrameDlg.h"
#include "CUtility.h"
#include "EventWait.h"
#include "HostMessages.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "WindowProbe.h"

namespace {

using C = CClassicDlg;
// W and H are the window's client size. Several expected rects below are given relative to them.
constexpr int W = C::WIDTH;
constexpr int H = C::HEIGHT;
using Ids = std::vector<int>;

struct PlaceCase {
    int id;
    CRect rect;
};

// The client area must be exactly W by H. Each control is then compared in client coordinates,
// with the bottom-anchored controls measured from H and the right-anchored ones from W.
TEST_F(ClassicWindowTest, ControlsSitWhereTheLayoutPutsThem) {
    OpenClassic();
    CRect client;
    classic->GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(W, H));
    const PlaceCase cases[] = {
        {C::IDC_MIN, CRect(CPoint(233, 8), CSize(12, 11))},
        {C::IDC_CLOSE, CRect(CPoint(271, 8), CSize(12, 11))},
        {C::IDC_CHANGE, CRect(CPoint(W - 76, 9), CSize(9, 8))},
        {C::IDC_HEAD, CRect(CPoint(21, 40), CSize(46, 46))},
        {C::IDC_TITLE, CRect(CPoint(75, 43), CSize(173, 18))},
        {C::IDC_CONTACTS, CRect(CPoint(8, 102), CSize(87, 23))},
        {C::IDC_VISITORS_TAB, CRect(CPoint(96, 102), CSize(87, 23))},
        {C::IDC_BULLETIN, CRect(CPoint(244, 105), CSize(40, 14))},
        {C::IDC_TREE, CRect(CPoint(14, 129), CSize(270, 333))},
        {C::IDC_VISITORS, CRect(CPoint(2, 129), CSize(W - 4, H - 240))},
        {C::IDC_AUTO_ACCEPT, CRect(CPoint(9, H - 104), CSize(130, 13))},
        {C::IDC_FIND_EDIT, CRect(CPoint(8, H - 106), CSize(139, 17))},
        {C::IDC_FIND, CRect(CPoint(W - 140, H - 107), CSize(22, 19))},
        {C::IDC_SMS, CRect(CPoint(208, 466), CSize(75, 21))},
        {C::IDC_SEAT, CRect(CPoint(110, 508), CSize(26, 33))},
        {C::IDC_PHRASES, CRect(CPoint(227, 508), CSize(26, 33))},
    };
    for (const PlaceCase& c : cases) EXPECT_EQ(Place(c.id), c.rect) << "control " << c.id;
}

// The contacts view is the one shown; its tab is the checked one.
TEST_F(ClassicWindowTest, OpensOnTheContactsViewWithTheSwitchBackEnabled) {
    OpenClassic();
    EXPECT_EQ(classic->IsDlgButtonChecked(C::IDC_CONTACTS), BST_CHECKED);
    EXPECT_EQ(classic->IsDlgButtonChecked(C::IDC_VISITORS_TAB), BST_UNCHECKED);
    for (const int id : Ids{C::IDC_TREE, C::IDC_FIND_EDIT, C::IDC_FIND, C::IDC_SMS}) EXPECT_TRUE(Visible(id)) << id;
    for (const int id : Ids{C::IDC_VISITORS, C::IDC_AUTO_ACCEPT, C::IDC_FIND_CLOSE, C::IDC_HEAD}) {
        EXPECT_FALSE(Visible(id)) << id;
    }
    // At start the switch button is enabled and the previous button is not. The find box shows its
    // placeholder, and the leave-word counter reads "(0)".
    EXPECT_TRUE(classic->GetDlgItem(C::IDC_MAX)->IsWindowEnabled());
    EXPECT_FALSE(classic->GetDlgItem(C::IDC_PREV)->IsWindowEnabled());
    EXPECT_EQ(Text(C::IDC_FIND_EDIT), CString(C::FIND_PLACEHOLDER));
    EXPECT_EQ(Text(C::IDC_LEAVE_WORD), CString(L"(0)"));
}

TEST_F(ClassicWindowTest, TabsSwitchBetweenContactsAndVisitors) {
    OpenClassic();
    Command(C::IDC_VISITORS_TAB);
    for (const int id : Ids{C::IDC_VISITORS, C::IDC_AUTO_ACCEPT}) EXPECT_TRUE(Visible(id)) << id;
    for (const int id : Ids{C::IDC_TREE, C::IDC_FIND_EDIT, C::IDC_FIND, C::IDC_SMS}) EXPECT_FALSE(Visible(id)) << id;
    EXPECT_EQ(classic->IsDlgButtonChecked(C::IDC_VISITORS_TAB), BST_CHECKED);
    EXPECT_EQ(classic->IsDlgButtonChecked(C::IDC_CONTACTS), BST_UNCHECKED);
    Command(C::IDC_CONTACTS);
    EXPECT_TRUE(Visible(C::IDC_TREE));
    EXPECT_FALSE(Visible(C::IDC_VISITORS));
}

// Id 1002 is no administrator, so the seat button is hidden. The next three buttons move left into
// its place, 39 pixels apart from the seat's x of 110, which puts phrases at 188 instead of 227.
// Pressing seat still gives a refusal box and asks the host for no tab.
TEST_F(ClassicWindowTest, AnOperatorWhoIsNoAdministratorSeesFiveToolButtonsClosedUp) {
    OpenClassic(1002);
    EXPECT_FALSE(Visible(C::IDC_SEAT));
    EXPECT_EQ(Place(C::IDC_OPTIONS).TopLeft(), CPoint(110, 508));
    EXPECT_EQ(Place(C::IDC_ROBOT).TopLeft(), CPoint(149, 508));
    EXPECT_EQ(Place(C::IDC_PHRASES).TopLeft(), CPoint(188, 508));
    CMsgDlg::AnswerNext(IDOK);
    Command(C::IDC_SEAT);
    const auto boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CString(L"对不起，只有管理员才能查看！"));
    EXPECT_TRUE(HostGot(WM_SHOW_TAB).empty());
}

// Each of the three page buttons sends WM_SHOW_TAB with its own wParam, in the order pressed. The
// change and menu buttons together give exactly one WM_INTEGRATED_MODE and one WM_MENU_COMMAND.
TEST_F(ClassicWindowTest, PageButtonsAskTheHostForTheTabbedWindowsTabs) {
    OpenClassic();
    for (const int id : Ids{C::IDC_CRM, C::IDC_DATA, C::IDC_SEAT}) Command(id);
    EXPECT_EQ(HostGot(WM_SHOW_TAB), (std::vector<WPARAM>{9003, 9004, 9006}));
    Command(C::IDC_CHANGE);
    Command(C::IDC_MENU);
    EXPECT_EQ(HostGot(WM_INTEGRATED_MODE).size(), 1u);
    EXPECT_EQ(HostGot(WM_MENU_COMMAND).size(), 1u);
}

// A colleague's line without a page opens it in the frame, which shows.
TEST_F(ClassicWindowTest, AColleagueLineOpensTheFrameAndPageButtonsAndCloseAreRefusedWhileItShows) {
    OpenClassic();
    LogOn();
    // The payload is the sender's id as a 32-bit integer followed by the line's text. The
    // colleague has no page yet, so the frame takes one for this peer.
    ASSERT_TRUE(DeliverClassic(MSG_CHAT_USER, Int32(kColleague) + "C12:00\nhello"));
    ASSERT_TRUE(classic->GetChatFrame()->IsWindowVisible());
    ASSERT_EQ(Handed().FramesTaken(), 1);
    EXPECT_EQ(Handed().LastPeer(), store().FindUser(kColleague));

    // While the frame shows, the CRM button and WM_CLOSE are both refused with the same box, and
    // each box needs its own answer in advance. The close refusal also tells the host once and
    // arms no destroy timer.
    CMsgDlg::AnswerNext(IDOK);
    Command(C::IDC_CRM);
    CMsgDlg::AnswerNext(IDOK);
    classic->SendMessage(WM_CLOSE);
    const auto boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, CString(L"请先关闭所有聊天对话框"));
    EXPECT_EQ(boxes[1].text, CString(L"请先关闭所有聊天对话框"));
    EXPECT_TRUE(HostGot(WM_SHOW_TAB).empty());
    EXPECT_EQ(HostGot(WM_CLOSE_REFUSED).size(), 1u);
    EXPECT_EQ(classic->GetActiveTimers().count(C::TIMER_DESTROY), 0u);
}

// The window manager's close is the close button's, chat frame or not: no
// refusal; any [ExitMode] but 1 hides the window, 1 quits.
TEST_F(ClassicWindowTest, TheWindowManagersCloseHidesOrQuitsAsTheCloseButtonDoes) {
    OpenClassic();
    LogOn();
    ASSERT_TRUE(DeliverClassic(MSG_CHAT_USER, Int32(kColleague) + "C12:00\nhello"));
    ASSERT_TRUE(classic->GetChatFrame()->IsWindowVisible());
    BusRecorder bus;
    // A refusal's box is answered, should one come.
    struct AnsweredBoxes {
        AnsweredBoxes() { CMsgDlg::AnswerEvery(IDOK); }
        ~AnsweredBoxes() { CMsgDlg::AnswerEvery(std::nullopt); }
    } answered;
    for (const char* exitMode : {"0", "1"}) {
        // The outcome differs between the two passes, so the mode written here is the one the
        // following close acts on.
        CUtility::Instance()->WriteIniString("ExitMode", "state", exitMode, "1001\\info.ini");
        classic->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
        // SC_CLOSE only arms a 20 ms timer; the close itself happens when the test fires that
        // timer.
        ASSERT_EQ(classic->GetActiveTimers().at(C::TIMER_BUT_CLOSE), 20u);
        classic->SendMessage(WM_TIMER, C::TIMER_BUT_CLOSE);
        EXPECT_TRUE(CMsgDlg::TakeAnsweredBoxes().empty());
        EXPECT_TRUE(HostGot(WM_CLOSE_REFUSED).empty());
        EXPECT_FALSE(classic->IsWindowVisible());
        EXPECT_TRUE(::IsWindow(windowHandle));
    }
    // Across both passes the host saw one close and the bus one WM_END_ALL_DIALOG, so only mode 1
    // quit. After that the receive timer is no longer active.
    EXPECT_EQ(host.closeCount, 1);
    EXPECT_EQ(bus.Count(WM_END_ALL_DIALOG), 1);
    EXPECT_EQ(classic->GetActiveTimers().count(C::TIMER_RECEIVE), 0u);
}

TEST_F(ClassicWindowTest, CloseWithoutConversationsDestroysTheWindowAfterItsTimer) {
    OpenClassic();
    // With no chat frame shown, close is not refused: it arms TIMER_DESTROY at 20 ms, and the
    // window is gone once that timer fires.
    classic->SendMessage(WM_CLOSE);
    ASSERT_EQ(classic->GetActiveTimers().at(C::TIMER_DESTROY), 20u);
    classic->SendMessage(WM_TIMER, C::TIMER_DESTROY);
    EXPECT_FALSE(::IsWindow(windowHandle));
}

// Enter and Escape reach the window as IDOK and IDCANCEL; it stays. The
// minimise button hides it.
TEST_F(ClassicWindowTest, EnterAndEscapeKeepTheWindowAndMinimiseHidesIt) {
    OpenClassic();
    Command(IDOK);
    Command(IDCANCEL);
    // Pending messages are processed so that any close posted by IDOK or IDCANCEL would already
    // have run before the check.
    WindowProbe::ProcessEvents(50);  // nothing may close it
    ASSERT_TRUE(::IsWindow(windowHandle));
    EXPECT_TRUE(classic->IsWindowVisible());
    Command(C::IDC_MIN);
    EXPECT_FALSE(classic->IsWindowVisible());
    EXPECT_TRUE(::IsWindow(windowHandle));
}

TEST_F(ClassicWindowTest, SwitchButtonPostsTheTabbedFormToTheHostAndGoes) {
    OpenClassic();
    // The switch button arms TIMER_SWITCH_FORM at 20 ms, and firing it destroys the window. The
    // host's message arrives only later, so the test waits for it instead of checking at once; its
    // wParam is 1.
    Command(C::IDC_MAX);
    ASSERT_EQ(classic->GetActiveTimers().at(C::TIMER_SWITCH_FORM), 20u);
    classic->SendMessage(WM_TIMER, C::TIMER_SWITCH_FORM);
    EXPECT_FALSE(::IsWindow(windowHandle));
    ASSERT_TRUE(EventWait::Until([&] { return !HostGot(WM_SWITCH_TO_INTEGRATED).empty(); }));
    EXPECT_EQ(HostGot(WM_SWITCH_TO_INTEGRATED), (std::vector<WPARAM>{1}));
}

TEST_F(ClassicWindowTest, LogonArmsTheClassicTimers) {
    OpenClassic();
    // The receive timer runs from creation at 100 ms. The five periods below are read after the
    // logon reply.
    EXPECT_EQ(classic->GetActiveTimers().at(C::TIMER_RECEIVE), 100u);
    LogOn();
    const auto timers = classic->GetActiveTimers();
    const std::pair<UINT_PTR, UINT> expected[] = {{C::TIMER_LISTEN_AWAY, 10000}, {C::TIMER_GET_BULLETIN, 20000},
                                                  {C::TIMER_GET_LEAVE_WORD, 30000}, {C::TIMER_GET_PHRASE, 5000},
                                                  {C::TIMER_GET_MY_INFO, 1000}};
    for (const auto& [id, ms] : expected) EXPECT_EQ(timers.at(id), ms) << "timer " << id;
}

TEST_F(ClassicWindowTest, ResumeWithPhrasesInTheStoreAsksForNoPhrases) {
    // A resume with phrases already in the store sets no phrase timer. It also uses other periods
    // than a fresh logon: 60000, 10000 and 20000 ms for away, bulletin and leave word, against
    // 10000, 20000 and 30000.
    auto* phrase = new strPublicPhraseInfo();
    phrase->title = L"t";
    store().InsertPublicPharse(phrase);
    OpenClassic();
    classic->SendMessage(WM_RESUME_LOGON);
    const auto timers = classic->GetActiveTimers();
    EXPECT_EQ(timers.count(C::TIMER_GET_PHRASE), 0u);
    EXPECT_EQ(timers.at(C::TIMER_LISTEN_AWAY), 60000u);
    EXPECT_EQ(timers.at(C::TIMER_GET_BULLETIN), 10000u);
    EXPECT_EQ(timers.at(C::TIMER_GET_LEAVE_WORD), 20000u);
}

TEST_F(ClassicWindowTest, FirstBulletinShowsTheStripAndTheBulletinButtonHidesIt) {
    OpenClassic();
    // The first bulletin reply opens the strip, and the tree and visitor list move down 38 pixels
    // (129 to 167) and shrink by 38, so their bottoms stay put. Pressing the bulletin button
    // closes the strip, restores the layout and zeroes the counter that MSG_BULLETIN raised to 1.
    ASSERT_TRUE(DeliverClassic(MSG_GET_BULLETIN, Gbk(L"7\x02新版本上线\x02" "2026-12-15")));
    EXPECT_TRUE(classic->IsStripShown());
    EXPECT_TRUE(Visible(C::IDC_NOTICE_LINE));
    EXPECT_EQ(Text(C::IDC_NOTICE_LINE), CString(L"新版本上线"));
    EXPECT_EQ(Place(C::IDC_TREE), CRect(CPoint(14, 167), CSize(270, 295)));
    EXPECT_EQ(Place(C::IDC_VISITORS), CRect(CPoint(2, 167), CSize(W - 4, H - 278)));
    ASSERT_TRUE(DeliverClassic(MSG_BULLETIN, Int32(1003) + Gbk(L"下午开会")));
    EXPECT_EQ(Text(C::IDC_BULLETIN), CString(L"(1)"));
    Command(C::IDC_BULLETIN);
    EXPECT_FALSE(classic->IsStripShown());
    EXPECT_FALSE(Visible(C::IDC_NOTICE_LINE));
    EXPECT_EQ(Place(C::IDC_TREE), CRect(CPoint(14, 129), CSize(270, 333)));
    EXPECT_EQ(Text(C::IDC_BULLETIN), CString(L"(0)"));
}

TEST_F(ClassicWindowTest, CountersCarryOnlyTheNumber) {
    OpenClassic();
    // A leave-word reply of five fields counts as one. Three MSG_BULLETIN frames plus one
    // WM_BULLETIN_ARRIVED make four, and that last message's content replaces the notice line.
    ASSERT_TRUE(DeliverClassic(MSG_GET_LEAVE_WORD, Gbk(L"a\x02b\x02c\x02d\x02e")));
    EXPECT_EQ(Text(C::IDC_LEAVE_WORD), CString(L"(1)"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(DeliverClassic(MSG_BULLETIN, Int32(1003) + "x"));
    const CString content(L"新的公告");
    EXPECT_TRUE(classic->OnReadWindowMsg(WM_BULLETIN_ARRIVED, reinterpret_cast<WPARAM>(&content), 0));
    EXPECT_EQ(Text(C::IDC_BULLETIN), CString(L"(4)"));
    EXPECT_EQ(Text(C::IDC_NOTICE_LINE), content);
}

TEST_F(ClassicWindowTest, AnswersFramesAndBusMessagesWhereItDiffers) {
    OpenClassic();
    // An unknown frame code is still reported as handled, while WM_SIDE_PANEL_CHANGED is declined
    // here. The web dialog frame adds one visitor row: its text puts a status line under the
    // prefixed name, and its item data points at the store's record for the key.
    EXPECT_TRUE(DeliverClassic(0x4002, "anything"));
    EXPECT_FALSE(classic->OnReadWindowMsg(WM_SIDE_PANEL_CHANGED, 0, 0));
    ASSERT_TRUE(DeliverClassic(MSG_WEB_DIALOG, VisitorHead(1, "KEY-7") + "1" + Gbk(L"小王\x02来自谷歌")));
    auto& rows = *static_cast<CListCtrl*>(classic->GetDlgItem(C::IDC_VISITORS));
    ASSERT_EQ(rows.GetItemCount(), 1);
    EXPECT_EQ(rows.GetItemText(0, 0), CString(L"1_小王\r\n正在对话中..."));
    EXPECT_EQ(rows.GetItemData(0), reinterpret_cast<DWORD_PTR>(store().FindWeb("KEY-7")));
}

// The members are the sender and the listed colleagues, without the own id.
TEST_F(ClassicWindowTest, AGroupLineWithoutAPageMakesTheGroupAndOpensItInTheFrame) {
    OpenClassic();
    LogOn();
    // The layout is sender id, group id 77, the text, then after \x02 the member ids. The own id
    // in that list is dropped, and the sender comes first in the stored members.
    const std::string line = Int32(kColleague) + Int32(77) + "C12:00\nhi\x02" + Int32(kOwnId) + Int32(1003);
    ASSERT_TRUE(DeliverClassic(MSG_CHAT_GROUP, line));
    const strGroupInfo* group = store().FindGroup(77);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->memberIds, (std::vector<std::int32_t>{kColleague, 1003}));
    EXPECT_TRUE(classic->GetChatFrame()->IsWindowVisible());
    EXPECT_EQ(Handed().LastPeer(), group);
}

enum class InFront { ChatFrame, ClassicWindow, Other };

// inFront picks which window holds the foreground. peerPaneSelected says whether the active peer's
// own tab is the selected one, and hostTold says whether the host should get the notice.
struct ClassicActivityCase {
    const char* name;
    InFront inFront;
    bool peerPaneSelected;
    bool hostTold;
};

class ClassicPeerActivityTest : public ClassicWindowTest, public testing::WithParamInterface<ClassicActivityCase> {};

// The peer's tab in the chat frame is always marked; the host hears of it
// unless the operator looks at the frame in front with another peer shown.
TEST_P(ClassicPeerActivityTest, HostIsToldUnlessTheFrameInFrontShowsAnotherPeer) {
    const ClassicActivityCase& c = GetParam();
    OpenClassic();
    LogOn();
    strPeerInfo* first = store().FindUser(kColleague);
    strPeerInfo* second = store().FindUser(1003);
    // Opening both peers gives two tabs, with the first peer at index 0; the marks below are read
    // from there.
    for (strPeerInfo* peer : {first, second}) classic->SendMessage(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(peer));
    CClassicFrameDlg& frame = *classic->GetChatFrame();
    CMyTabCtrl& strip = frame.GetTabStrip();
    strip.SelectPane(strip.GetPane(c.peerPaneSelected ? first : second));
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, L"other", WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 0));
    CWnd& front = c.inFront == InFront::ChatFrame       ? static_cast<CWnd&>(frame)
                  : c.inFront == InFront::ClassicWindow ? static_cast<CWnd&>(*classic)
                                                        : other;
    front.SetForegroundWindow();
    // A foreground change can land after the call returns, so the test waits for it before sending
    // the notice.
    ASSERT_TRUE(EventWait::Until([&] { return ::GetForegroundWindow() == front.m_hWnd; }));

    EXPECT_TRUE(classic->OnReadWindowMsg(WM_PEER_ACTIVITY, reinterpret_cast<WPARAM>(first), 0));
    EXPECT_EQ(HostGot(WM_PEER_ACTIVITY),
              c.hostTold ? std::vector<WPARAM>{reinterpret_cast<WPARAM>(first)} : std::vector<WPARAM>{});
    const strChatTabInfo* marked = strip.GetTabInfo(0);
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->peer, first);
    EXPECT_EQ(marked->newMessage, 1);
    EXPECT_EQ(strip.GetTabInfo(1)->newMessage, 0);
    other.DestroyWindow();
    // The extra window and the frame's tabs are removed before the fixture tears down.
    strip.RemoveAll();
}

// Each case's name becomes its test name, so a failure points straight at the case.
INSTANTIATE_TEST_SUITE_P(Cases, ClassicPeerActivityTest,
                         testing::Values(ClassicActivityCase{"AnotherPeerShown", InFront::ChatFrame, false, false},
                                         ClassicActivityCase{"ItsPeerShown", InFront::ChatFrame, true, true},
                                         ClassicActivityCase{"ClassicWindowInFront", InFront::ClassicWindow, false, true},
                                         ClassicActivityCase{"AnotherWindowInFront", InFront::Other, false, true}),
                         [](const testing::TestParamInfo<ClassicActivityCase>& info) { return std::string(info.param.name); });

TEST_F(ClassicWindowTest, PageCallsThatNeedTheTabbedPanesDoNothing) {
    OpenClassic();
    LogOn();
    // Every call gets null strings or zeros. It still answers S_OK, leaves no group 0 in the store
    // and keeps the chat frame hidden.
    BSTR none = nullptr;
    EXPECT_EQ(classic->Fire_SuperviseUser(none, none, none, none, none), S_OK);
    EXPECT_EQ(classic->Fire_InsertDialog(none, none, none, none, none), S_OK);
    EXPECT_EQ(classic->Fire_InterruptDialog(none, none, none, none, none), S_OK);
    EXPECT_EQ(classic->Fire_TurnDialog(none, none, none, none, none), S_OK);
    EXPECT_EQ(classic->Fire_ChangeTab(3, 0, 0), S_OK);
    EXPECT_EQ(classic->Fire_ShowKBDetail(none, none, 0, 0), S_OK);
    EXPECT_EQ(classic->OpenChat2KnowBaseWin(0, none, none, none), S_OK);
    EXPECT_EQ(store().FindGroup(0), nullptr);
    EXPECT_FALSE(classic->GetChatFrame()->IsWindowVisible());
}

}  // namespace
