// The host switches the main window between its two forms while logged on,
// against the local server: the other form takes over the pump and the link,
// resumes from the store (what belongs to the logon of now, nothing of an
// earlier one), and the form is remembered for the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "chat/CChatDlg.h"
#include "chat/ChatClock.h"
#include "CInfoMgr.h"
#include "classic/CClassicDlg.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "conversations/CClassicFrameDlg.h"
#include "conversations/CIntegratedDlg.h"
#include "CUtility.h"
#include "EventWait.h"
#include "HostLogonTest.h"
#include "main/VekDeskDlg.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "phrases/CPharseDlg.h"
#include "phrases/PersonalPhrases.h"
#include "TestChatPane.h"
#include "ServerAccounts.h"
#include "ServerFrames.h"
#include "VekClientApp.h"
#include "VekServerProcess.h"
#include "WindowProbe.h"

namespace {

// How long the link takes to log on again after the server came back: its
// tries while the server was away came 1 s, 2 s, 4 s ... apart.
constexpr int kLinkBackMs = 20000;

class HostFormSwitchTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        StartApp();
        ASSERT_TRUE(EventWait::Until([&] { return store().FindUser(kColleagueId) && store().GetMyInfo(); }));
    }
    void TearDown() override {
        ChatClock::Set(std::nullopt);
        app.reset();
        WindowProbe::ProcessEvents();
        CUserDatabase::Release();
        CInfoMgr::Release();
    }

    // The host registers the page bridge: no box is shown, and none is
    // answered ahead, so the switch's question gets the test's answer.
    void StartApp() {
        HostOptions options;
        options.userId = kOwnId;
        options.password = "1234";
        options.port = server.TcpPort();
        app = std::make_unique<VekClientApp>(options);
        ASSERT_TRUE(app->Start());
    }
    CInfoMgr& store() const { return *CInfoMgr::Instance(); }
    CClassicDlg* Classic() const { return ClassicOf(*app); }
    VekDeskDlg* Tabbed() const { return TabbedOf(*app); }
    int RememberedClassic() const {
        const std::string file = VekClientApp::FormSettingFile(kOwnId);
        return CUtility::Instance()->ReadIniInt("MainWindow", "Classic", file.c_str(), -1);
    }
    // With stand-in chat windows in the chat frame.
    void SwitchToClassic() {
        SwitchToClassicWithChatPages();
        Classic()->GetChatFrame()->SetPaneMaker(TestChatPane::MakerFor(panes));
    }
    void SwitchToClassicWithChatPages() { ASSERT_NO_FATAL_FAILURE(SwitchToClassicForm(*app)); }
    void SwitchToTabbed() {
        Classic()->SendMessage(WM_COMMAND, CClassicDlg::IDC_MAX);
        ASSERT_TRUE(EventWait::Until([&] { return Tabbed() != nullptr; }));
    }
    // The window that holds the conversations of the form shown now.
    CWnd* Container() const {
        if (CClassicDlg* classic = Classic()) return classic->GetChatFrame();
        return Tabbed();
    }
    CMyTabCtrl* Strip() const {
        if (CClassicDlg* classic = Classic()) return &classic->GetChatFrame()->GetTabStrip();
        for (CWnd* child : Tabbed()->GetChildren()) {
            if (auto* area = dynamic_cast<CIntegratedDlg*>(child)) return &area->GetTabStrip();
        }
        return nullptr;
    }
    CChatDlg* PageOf(const char* key) const {
        const strWebInfo* visitor = store().FindWeb(key);
        return visitor && Strip() ? dynamic_cast<CChatDlg*>(Strip()->GetPane(visitor)) : nullptr;
    }
    CChatDlg* SelectedPage() const {
        const strChatTabInfo* tab = Strip()->GetTabInfo(Strip()->GetCurSel());
        return tab ? dynamic_cast<CChatDlg*>(CWnd::FromHandlePermanent(tab->pane)) : nullptr;
    }
    std::vector<CWnd*> ShownPages() const {
        std::vector<CWnd*> shown;
        for (int i = 0; i < Strip()->GetItemCount(); ++i) {
            CWnd* pane = CWnd::FromHandlePermanent(Strip()->GetTabInfo(i)->pane);
            if (pane && pane->IsWindowVisible()) shown.push_back(pane);
        }
        return shown;
    }
    static CString TextOf(CWnd* page, int id) {
        CString text;
        page->GetDlgItemText(id, text);
        return text;
    }
    // Waits until the visitor's page shows those words.
    bool Shows(const char* key, const wchar_t* words) const {
        return EventWait::Until([&] {
            CChatDlg* page = PageOf(key);
            return page && TextOf(page, CChatDlg::IDC_DISPLAY).Find(words) >= 0;
        });
    }
    // Where a control of a page stands in the top-level window it shows in.
    static CRect InWindow(CWnd& window, CWnd* control) {
        CRect place;
        control->GetWindowRect(&place);
        window.ScreenToClient(&place);
        return place;
    }
    // The transcript, the tools, the input and the send button in their places.
    static void ExpectComplete(CChatDlg* page, const wchar_t* words) {
        ASSERT_NE(page, nullptr);
        WindowProbe::ProcessEvents();  // the tool rows are laid out on a posted message
        EXPECT_TRUE(page->IsWindowVisible());
        CRect client;
        page->GetClientRect(&client);
        const int w = client.Width();
        const int h = client.Height();
        const struct {
            int id;
            CPoint topLeft;
        } parts[] = {{CChatDlg::IDC_DISPLAY, CPoint(1, 77)},
                     {CChatDlg::IDC_INPUT, CPoint(1, h - 73)},
                     {CChatDlg::IDC_SEND, CPoint(w - 78, h - 60)},
                     {CChatDlg::IDC_FACE, CPoint(5, h - 97)},
                     {CChatDlg::IDC_END, CPoint(w - 60, 15)}};
        for (const auto& part : parts) {
            CWnd* control = page->GetDlgItem(part.id);
            EXPECT_TRUE(control->IsWindowVisible()) << part.id;
            const CRect place = InWindow(*page, control);
            EXPECT_EQ(place.TopLeft(), part.topLeft) << part.id;
            EXPECT_GT(place.Width(), 0) << part.id;
        }
        EXPECT_EQ(InWindow(*page, page->GetDlgItem(CChatDlg::IDC_DISPLAY)).Width(), w - 230);
        EXPECT_GE(TextOf(page, CChatDlg::IDC_DISPLAY).Find(words), 0);
    }
    const strPeerInfo* SelectedPeer() const { return Strip()->GetTabInfo(Strip()->GetCurSel())->peer; }
    // The selected tab's page is the one page shown, and the classic frame's
    // caption names it.
    void ExpectOneConversationShown() const {
        CChatDlg* selected = SelectedPage();
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(ShownPages(), std::vector<CWnd*>{selected});
        if (CClassicDlg* classic = Classic()) {
            CString caption;
            classic->GetChatFrame()->GetWindowText(caption);
            EXPECT_EQ(caption.str(), (CMyTabCtrl::CaptionOf(SelectedPeer()) + L" - 对话").str());
        }
    }
    // As the operator does, some seconds after the page opened (a page takes
    // no line in its first second): a click where the selected tab's input
    // stands, the words, Enter. The line reaches that visitor and no other.
    void ExpectATypedLineReachesTheSelectedVisitor(const char* words) {
        ChatClock::Set(ChatClock::Now() + 5);
        CWnd* window = Container();
        const std::string selected = static_cast<const strWebInfo*>(SelectedPeer())->visitorId;
        const CPoint input = InWindow(*window, SelectedPage()->GetDlgItem(CChatDlg::IDC_INPUT)).CenterPoint();
        WindowProbe::LeftClickTakingFocus(window, input.x, input.y);
        WindowProbe::Key(window, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(words));
        WindowProbe::Key(window, Qt::Key_Return);
        EXPECT_TRUE(EventWait::Until([&] { return Heard(selected, words); })) << selected;
        const std::string other = selected == "VK1" ? "VK2" : "VK1";
        EXPECT_FALSE(Heard(other, words)) << other;
    }
    bool Heard(const std::string& key, const std::string& words) {
        for (const std::string& line : server.VisitorHeard(key)) {
            if (line.find(words) != std::string::npos) return true;
        }
        return false;
    }
    static int ListRowOf(CMainWindowDlg& window, const strWebInfo* visitor) {
        auto& rows = *static_cast<CListCtrl*>(window.GetDlgItem(CMainWindowDlg::IDC_VISITORS));
        for (int row = 0; row < rows.GetItemCount(); ++row) {
            if (rows.GetItemData(row) == reinterpret_cast<DWORD_PTR>(visitor)) return row;
        }
        return -1;
    }

    VekServerProcess server;
    std::unique_ptr<VekClientApp> app;
    PaneJournal panes;
};

TEST_F(HostFormSwitchTest, SwitchesToTheClassicFormAndBackKeepingWhatTheStoreHolds) {
    ASSERT_NE(Tabbed(), nullptr);
    ASSERT_TRUE(server.Inject(kOwnId, MSG_CHAT_REQ, ChatRequest("VK1", L"老李")));
    ASSERT_TRUE(EventWait::Until([&] { return store().FindWeb("VK1") != nullptr; }));
    const strUserInfo* colleague = store().FindUser(kColleagueId);
    const strWebInfo* visitor = store().FindWeb("VK1");

    SwitchToClassic();
    CClassicDlg& classic = *Classic();
    EXPECT_TRUE(classic.IsWindowVisible());
    EXPECT_EQ(store().FindUser(kColleagueId), colleague);
    EXPECT_EQ(store().FindWeb("VK1"), visitor);
    EXPECT_GE(ListRowOf(classic, visitor), 0);
    auto& tree = *static_cast<CTreeCtrl*>(classic.GetDlgItem(CMainWindowDlg::IDC_TREE));
    EXPECT_TRUE(EventWait::Until([&] { return tree.GetCount() > 0; }));
    EXPECT_EQ(store().GetMyInfo()->state, 1);
    EXPECT_EQ(RememberedClassic(), 1);

    // What the server sends now reaches the classic form.
    ASSERT_TRUE(server.Inject(kOwnId, MSG_CHAT_USER, Int32(kColleagueId) + "C12:00\nhello"));
    // VK1's page may get the server's late answer to its accept meanwhile.
    ASSERT_TRUE(EventWait::Until([&] { return panes.Took(colleague, "hello"); }));
    EXPECT_TRUE(classic.GetChatFrame()->IsWindowVisible());
    ASSERT_TRUE(server.Inject(kOwnId, MSG_CHAT_REQ, ChatRequest("VK2", L"小王")));
    ASSERT_TRUE(EventWait::Until([&] { return ListRowOf(classic, store().FindWeb("VK2")) >= 0; }));

    classic.SendMessage(WM_COMMAND, CClassicDlg::IDC_MAX);
    ASSERT_TRUE(EventWait::Until([&] { return Tabbed() != nullptr; }));
    EXPECT_TRUE(Tabbed()->IsWindowVisible());
    EXPECT_GE(ListRowOf(*Tabbed(), store().FindWeb("VK2")), 0);
    EXPECT_EQ(RememberedClassic(), 0);
    EXPECT_EQ(store().FindUser(kColleagueId), colleague);
}

// The classic form asks for a page of the tabbed one: the tabbed form comes
// back showing that tab.
TEST_F(HostFormSwitchTest, APageButtonOfTheClassicFormOpensTheTabbedFormOnThatTab) {
    SwitchToClassic();
    Classic()->SendMessage(WM_COMMAND, CClassicDlg::IDC_DATA);
    ASSERT_TRUE(EventWait::Until([&] { return Tabbed() != nullptr; }));
    WindowProbe::ProcessEvents();
    EXPECT_EQ(Tabbed()->GetCurrentTab(), static_cast<UINT>(VekDeskDlg::IDC_TAB_DATA));
    for (const strTabPaneInfo& entry : Tabbed()->GetTabPanes()) {
        const bool data = entry.tabId == VekDeskDlg::IDC_TAB_DATA;
        EXPECT_EQ((entry.pane->GetStyle() & WS_VISIBLE) != 0, data) << entry.tabId;
        EXPECT_EQ(Tabbed()->IsDlgButtonChecked(entry.tabId) == BST_CHECKED, data) << entry.tabId;
    }
}

TEST_F(HostFormSwitchTest, TheNextStartOpensTheLastForm) {
    SwitchToClassic();
    app.reset();
    WindowProbe::ProcessEvents();
    CInfoMgr::Release();
    StartApp();
    EXPECT_NE(Classic(), nullptr);
}

// Every page of the classic chat frame is whole when it shows: the first, one
// opened while the frame was hidden again, and one opened behind another tab.
TEST_F(HostFormSwitchTest, EveryPageOfTheClassicFrameIsCompleteWhenShown) {
    SwitchToClassicWithChatPages();
    CClassicFrameDlg& frame = *Classic()->GetChatFrame();
    ASSERT_TRUE(server.Inject(kOwnId, MSG_CHAT_WEB, VisitorLine("VK1", L"老李", L"在吗")));
    ASSERT_TRUE(Shows("VK1", L"在吗"));
    EXPECT_TRUE(frame.IsWindowVisible());
    ExpectComplete(PageOf("VK1"), L"在吗");

    frame.SendMessage(WM_COMMAND, CClassicFrameDlg::IDC_CLOSE);
    ASSERT_FALSE(frame.IsWindowVisible());
    ASSERT_TRUE(server.Inject(kOwnId, MSG_CHAT_WEB, VisitorLine("VK2", L"小王", L"你好")));
    ASSERT_TRUE(Shows("VK2", L"你好"));
    EXPECT_TRUE(frame.IsWindowVisible());
    ExpectComplete(PageOf("VK2"), L"你好");

    ASSERT_TRUE(server.Inject(kOwnId, MSG_CHAT_WEB, VisitorLine("VK3", L"老张", L"有货吗")));
    ASSERT_TRUE(Shows("VK3", L"有货吗"));
    frame.GetTabStrip().SelectPane(PageOf("VK3"));
    ExpectComplete(PageOf("VK3"), L"有货吗");
}

// Two visitors talk on through a switch to the classic form and back: in each
// form the selected tab is the page shown, and a line typed there goes to
// that visitor.
TEST_F(HostFormSwitchTest, TheSelectedTabThePageShownAndTheTypedLineStayOneConversation) {
    const auto bothSay = [&](const wchar_t* words) {
        ASSERT_TRUE(server.Inject(kOwnId, MSG_CHAT_WEB, VisitorLine("VK1", L"老李", words)));
        ASSERT_TRUE(server.Inject(kOwnId, MSG_CHAT_WEB, VisitorLine("VK2", L"小王", words)));
        ASSERT_TRUE(Shows("VK1", words));
        ASSERT_TRUE(Shows("VK2", words));
    };
    bothSay(L"第一句");
    ExpectOneConversationShown();
    SwitchToClassicWithChatPages();
    bothSay(L"第二句");
    ExpectOneConversationShown();
    ExpectATypedLineReachesTheSelectedVisitor("请稍等");
    SwitchToTabbed();
    bothSay(L"第三句");
    ExpectOneConversationShown();
    ExpectATypedLineReachesTheSelectedVisitor("马上为您查询");
}

// The tabbed form that takes over from the classic one shows the operator's
// own phrases in its phrase picker at once, though the store holds public
// phrases and the form asks the server for none.
TEST_F(HostFormSwitchTest, ThePhrasePickerOfTheTabbedFormShowsThePersonalPhrasesAtOnce) {
    ASSERT_TRUE(PersonalPhrases::Add({0, L"售后", L"退货", L"七天内可退。"}));
    auto* greeting = new strPublicPhraseInfo();
    greeting->title = L"问候";
    greeting->content = L"您好！";
    store().InsertPublicPharse(greeting);
    SwitchToClassic();
    SwitchToTabbed();
    CPharseDlg* picker = nullptr;
    for (CWnd* child : Tabbed()->GetChildren()) {
        if (auto* area = dynamic_cast<CIntegratedDlg*>(child)) picker = area->GetPhrasePicker();
    }
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(static_cast<CButton*>(picker->GetDlgItem(CPharseDlg::IDC_PERSONAL_TAB))->GetCheck(), BST_CHECKED);
    const auto& tree = *static_cast<CTreeCtrl*>(picker->GetDlgItem(CPharseDlg::IDC_PERSONAL_TREE));
    const HTREEITEM type = tree.GetRootItem();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(tree.GetItemText(type), CString(L"售后"));
    EXPECT_EQ(tree.GetItemText(tree.GetChildItem(type)), CString(L"退货"));
}

// A visitor who arrives as a line is named with the store's number in front
// ("1_孙七"), and the server answers the accept with that name right after
// the state digit. In either form the conversation opens and stays open, and
// the visitor's row stays in the list.
TEST_F(HostFormSwitchTest, AVisitorWhoseNameBeginsWithADigitStaysOpenWhenAccepted) {
    const auto acceptVisitorOfALine = [&](const char* key, const wchar_t* name) {
        ASSERT_TRUE(server.Inject(kOwnId, MSG_CHAT_WEB, VisitorLine(key, name, L"你好")));
        ASSERT_TRUE(Shows(key, L"你好"));
        strWebInfo* visitor = store().FindWeb(key);
        ASSERT_TRUE(std::iswdigit(visitor->displayName.front())) << key;
        app->MainWindow()->SendMessage(WM_WEB_REQUEST, reinterpret_cast<WPARAM>(visitor));
        EXPECT_TRUE(Shows(key, L"系统消息：用户打开聊天窗口。")) << key;
        EXPECT_EQ(TextOf(PageOf(key), CChatDlg::IDC_DISPLAY).Find(L"系统消息：用户关闭聊天窗口。"), -1) << key;
        EXPECT_EQ(visitor->state, 1) << key;
        EXPECT_GE(ListRowOf(*app->MainWindow(), visitor), 0) << key;
    };
    acceptVisitorOfALine("VK7", L"孙七");
    SwitchToClassicWithChatPages();
    acceptVisitorOfALine("VK8", L"周八");
}

// A logon whose reply went missing is given up for a new one at the login
// window. The state the operator chose while it waited stays with it: the new
// logon shows online, and so does a form that takes over while its link is
// down, when the link comes back.
class AbandonedLogonTest : public HostLogonTest {
protected:
    CInfoMgr& store() const { return *CInfoMgr::Instance(); }
    bool StateTextIs(const wchar_t* text) const { return app->HostWindow().StateText() == CString(text); }
    bool Online() {
        const std::vector<int> online = server.Online();
        return std::find(online.begin(), online.end(), kOwnId) != online.end();
    }
    // The states the server heard from the operator so far.
    const std::vector<std::string>& StatesSent() {
        for (const VekServerProcess::Frame& frame : server.Received(kOwnId)) {
            if (frame.code == MSG_CHANGE_STATE) states.push_back(frame.payload);
        }
        return states;
    }
    std::vector<std::string> states;
};

TEST_F(AbandonedLogonTest, TheStateChosenWhileTheReplyWasMissingComesBackNeitherAtTheNextLogonNorAfterASwitch) {
    ASSERT_NO_FATAL_FAILURE(StartWithoutTheLogonReply());
    ASSERT_TRUE(EventWait::Until([&] { return thief->taken; }));
    app->MainWindow()->SendMessage(WM_SET_STATE, 3);
    CMsgDlg::AnswerNext(IDOK);
    app->MainWindow()->SendMessage(WM_TIMER, CMainWindowDlg::TIMER_LOGON_REPLY);
    ASSERT_TRUE(EventWait::Until([&] { return store().GetMyInfo() && StateTextIs(L"1001(在线)"); }, 30000));
    ASSERT_TRUE(EventWait::Until([&] { return !StatesSent().empty(); }));
    EXPECT_EQ(StatesSent(), std::vector<std::string>{"1"});
    states.clear();

    server.Kill();
    ASSERT_TRUE(EventWait::Until([&] { return store().State3 == 2 && store().GetMyInfo()->state == 0; }));
    ASSERT_NO_FATAL_FAILURE(SwitchToClassicForm(*app));
    ASSERT_TRUE(server.Restart());
    ASSERT_TRUE(EventWait::Until([&] { return Online() && !StatesSent().empty(); }, kLinkBackMs));
    EXPECT_EQ(StatesSent(), std::vector<std::string>{"1"});
    EXPECT_TRUE(StateTextIs(L"1001(在线)")) << app->HostWindow().StateText().str();
    EXPECT_EQ(store().GetMyInfo()->state, 1);
}

}  // namespace
