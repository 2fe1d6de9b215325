// Every page of the server that the client shows reaches the main window
// through Comm, driven by the pages themselves over loopback: the chat page's
// and the record manager's upload editors get the conversation and close
// themselves, the revise pop-up renames the visitor, the knowledge pane shows
// an entry, a chat page's information page starts supervision and hand-over,
// the classic form's pages reach it as well; a pop-up showing a page of
// another origin reaches nothing, and every kind of browser follows a server
// page to another site, whose page reaches nothing, and keeps the bridge for
// the server pages after one that held a frame of another site.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "chat/CChatDlg.h"
#include "classic/CClassicDlg.h"
#include "CInfoMgr.h"
#include "common/CDataDlg.h"
#include "common/CHtmlDlg.h"
#include "conversations/CClassicFrameDlg.h"
#include "conversations/CInfoDlg.h"
#include "conversations/CIntegratedDlg.h"
#include "conversations/CKnwledgeDlg.h"
#include "CUtility.h"
#include "EventWait.h"
#include "ForeignSite.h"
#include "FrameBytes.h"
#include "LoggedOnPages.h"
#include "main/VekDeskDlg.h"
#include "main/VekDeskMessages.h"
#include "MessageLoop.h"
#include "MsgCodes.h"
#include "PagePopups.h"
#include "PageWays.h"
#include "records/CChatManagerDlg.h"
#include "requests/CDivertDlg.h"
#include "TestProgramFolder.h"

// Named, since the suite's files are compiled together.
namespace client_pages {

constexpr const char* kVisitorKey = "VKEY-1";
constexpr const wchar_t* kEditor = L"上传编辑器";
constexpr const wchar_t* kRevise = L"添加/修改 客户信息";
constexpr const wchar_t* kView = L"查看";

std::string Gbk(const wchar_t* text) { return CUtility::Instance()->WToC(text); }

QString Text(const CString& text) { return QString::fromWCharArray(text.GetString()); }

CString WindowText(CWnd* window) {
    CString text;
    if (window) window->GetWindowText(text);
    return text;
}

// The shown top-level windows of one kind.
template <class Window>
std::vector<Window*> Shown() {
    std::vector<Window*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<Window*>(MessageLoop::WindowOf(widget)); window && widget->isVisible())
            found.push_back(window);
    return found;
}

// The caption of the tab that carries `peer`.
QString TabCaption(CMyTabCtrl& strip, const strPeerInfo* peer) {
    auto* bar = qobject_cast<QTabBar*>(strip.GetWidget());
    for (int i = 0; bar && i < bar->count(); ++i)
        if (strip.GetTabInfo(i)->peer == peer) return bar->tabText(i);
    return {};
}

class ClientPagesTest : public LoggedOnPagesTest {
protected:
    // The pop-ups go last: a window that goes forgets its pop-ups first.
    void TearDown() override {
        for (CDivertDlg* dialog : Shown<CDivertDlg>()) dialog->DestroyWindow();
        if (IsWindow(windowHandle_)) {
            Strip().RemoveAll();
            window_->DestroyWindow();
        }
        for (CChatManagerDlg* manager : Shown<CChatManagerDlg>()) manager->DestroyWindow();
        PagePopups::CloseAll({kEditor, kRevise, kView, L"外部"});
        LoggedOnPagesTest::TearDown();
    }

    // The shipped client ini, its server pages on the local server.
    void NamePages() override {
        std::ifstream shipped(std::filesystem::path(VEK_SOURCE_DIR_FOR_TESTS) / "config" / "VekClient.ini");
        std::stringstream text;
        text << shipped.rdbuf();
        std::string ini = text.str();
        const std::string shippedServer = "127.0.0.1:18080";
        const std::string server = "127.0.0.1:" + std::to_string(page_.Server().HttpPort());
        for (std::size_t at = ini.find(shippedServer); at != std::string::npos; at = ini.find(shippedServer, at))
            ini.replace(at, shippedServer.size(), server);
        std::ofstream(TestProgramFolder::Path() / "VekClient.ini") << ini;
    }

    // A main window of that form as the host makes it, logged on.
    template <class Form>
    void OpenForm() {
        auto* form = new Form(nullptr, &link_.Link());
        window_ = form;
        form->SetMainpWnd(&host_);
        ASSERT_TRUE(form->Create(Form::IDD));
        windowHandle_ = form->GetSafeHwnd();
        form->ShowWindow(SW_SHOW);
        ASSERT_TRUE(EventWait::Until([] { return CInfoMgr::Instance()->GetMyInfo() != nullptr; }));
        page_.Server().Received(kOwnId);  // what the logon and the start sent
    }
    CMyTabCtrl& Strip() const {
        if (auto* classic = dynamic_cast<CClassicDlg*>(window_)) return classic->GetChatFrame()->GetTabStrip();
        return Area()->GetTabStrip();
    }
    CIntegratedDlg* Area() const { return AreaOf(*window_); }

    // A visitor's first line comes from the server: the window lists the
    // visitor and opens a chat page for him, which shows the line.
    CChatDlg* VisitorTalks() {
        const std::string line = Int32(5) + Int32(0) + Key(kVisitorKey) + "1" +
                                 Gbk(L"12:00:00\n请问有货吗？\x02张三\x02来自百度\x02S-2\x02http://www.example.com/");
        if (!page_.Server().Inject(kOwnId, MSG_CHAT_WEB, line)) return nullptr;
        CChatDlg* chat = nullptr;
        EventWait::Until([&] {
            visitor_ = CInfoMgr::Instance()->FindWeb(kVisitorKey);
            chat = visitor_ ? dynamic_cast<CChatDlg*>(Strip().GetPane(visitor_)) : nullptr;
            return chat && !WindowText(chat->GetDlgItem(CChatDlg::IDC_DISPLAY)).IsEmpty();
        });
        if (chat) window_->SendWindowMsg(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(static_cast<strPeerInfo*>(visitor_)), 0);
        return chat;
    }
    static CHtmlCtrl& InfoPageOf(CChatDlg* chat) {
        return *dynamic_cast<CHtmlCtrl*>(chat->GetDlgItem(CChatDlg::IDC_INFO_BROWSER));
    }
    // Drives `browser` from now on, once it shows the server page at `path`.
    bool UsePage(CHtmlCtrl& browser, const char* path) {
        page_.Use(browser);
        return page_.WaitFor(QString("location.pathname === '%1' && document.readyState === 'complete'").arg(path));
    }
    // The only shown pop-up with that caption, once there is one.
    static CHtmlDlg* PopupOnce(const wchar_t* caption) {
        if (!EventWait::Until([caption] { return PagePopups::Shown(caption).size() == 1; })) return nullptr;
        return PagePopups::Shown(caption)[0];
    }
    static bool InFront(CWnd* window) {
        window->SetForegroundWindow();
        return EventWait::Until([window] { return ::GetForegroundWindow() == window->m_hWnd; });
    }
    // Clicks a control of the page in use.
    void Click(const char* id) { page_.Evaluate(QString("document.getElementById('%1').click(); true").arg(id)); }
    // What the upload editor in use shows of the conversation it fetched:
    // user id, from, to, the conversation.
    QStringList EditorExcerpt() {
        if (!page_.WaitFor("document.body.dataset.excerpt === 'shown'")) return {};
        return page_
            .Evaluate("['kb-user', 'kb-from', 'kb-to', 'kb-content'].map(function (id) {"
                      " return document.getElementById(id).textContent; })")
            .toStringList();
    }
    // The editor's page closes its pop-up, which is in front.
    bool EditorClosesItself(CHtmlDlg* editor) {
        if (!InFront(editor)) return false;
        Click("close");
        return EventWait::Until([] { return PagePopups::Shown(kEditor).empty(); });
    }
    // The upload `button` of `uploader` hands over what `shown` shows: the
    // editor's page gets it with the operator (his name from the server's
    // logon reply) and the visitor, and closes its pop-up; the uploader heard
    // that, since its next upload opens another.
    void UploadReachesTheEditor(CWnd* uploader, WPARAM button, CWnd* shown) {
        uploader->SendMessage(WM_COMMAND, button);
        CHtmlDlg* editor = PopupOnce(kEditor);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(UsePage(editor->m_browser, "/kb/create.html"));
        EXPECT_EQ(EditorExcerpt(),
                  (QStringList{"1001", QString::fromWCharArray(L"王经理"), QString::fromWCharArray(L"1_张三"),
                               Text(WindowText(shown))}));
        ASSERT_TRUE(EditorClosesItself(editor));
        uploader->SendMessage(WM_COMMAND, button);
        EXPECT_NE(PopupOnce(kEditor), nullptr);
    }

    // A kind of browser the logged-on tabbed form makes, with the server
    // page it shows.
    struct BrowserKind {
        const char* name;
        // Brings the browser up showing its page.
        std::function<CHtmlCtrl*()> browser;
        const char* path;
        // Leaves the page's tab and comes back to it; empty for a browser without tabs.
        std::function<void()> backToTab;
    };
    // Every kind, `chat` being a visitor's chat page.
    std::vector<BrowserKind> EveryKindOfBrowser(CChatDlg* chat) {
        auto* desk = static_cast<VekDeskDlg*>(window_);
        const auto clickSideTab = [chat](int id) { chat->GetDlgItem(id)->SendMessage(BM_CLICK); };
        return {
            {"knowledge pane", [this] { return &Area()->GetKnowledgePage()->m_browser; }, "/kb/search.html", {}},
            {"visitor pane", [this] { return &Area()->GetVisitorPage()->m_browser; }, "/visitor/list.html", {}},
            {"chat information page", [chat] { return &InfoPageOf(chat); }, "/visitor/info.html",
             [this, chat, clickSideTab] {
                 clickSideTab(CChatDlg::IDC_SIDE_TAB_2);
                 UsePage(InfoPageOf(chat), "/visitor/track.html");
                 clickSideTab(CChatDlg::IDC_SIDE_TAB_1);
             }},
            {"revise pop-up",
             [this, chat]() -> CHtmlCtrl* {
                 if (!UsePage(InfoPageOf(chat), "/visitor/info.html")) return nullptr;
                 Click("revise");
                 CHtmlDlg* revise = PopupOnce(kRevise);
                 return revise ? &revise->m_browser : nullptr;
             },
             "/visitor/change.html", {}},
            {"record manager view",
             [chat]() -> CHtmlCtrl* {
                 chat->SendMessage(WM_COMMAND, CChatDlg::IDC_HISTORY);
                 if (!EventWait::Until([&] { return !Shown<CChatManagerDlg>().empty(); })) return nullptr;
                 CChatManagerDlg* manager = Shown<CChatManagerDlg>()[0];
                 manager->SendMessage(WM_COMMAND, MAKEWPARAM(CChatManagerDlg::IDC_VIEW_UPLOADS, BN_CLICKED));
                 return dynamic_cast<CHtmlCtrl*>(manager->GetDlgItem(CChatManagerDlg::IDC_PAGE_VIEW));
             },
             "/kb/terms.html", {}},
            {"tab pane",
             [desk] {
                 desk->SendMessage(WM_COMMAND, 9003);
                 return &dynamic_cast<CDataDlg*>(desk->GetTabPanes()[1].pane)->m_browser;
             },
             "/crm.html",
             [desk] {
                 desk->SendMessage(WM_COMMAND, 9001);
                 desk->SendMessage(WM_COMMAND, 9003);
             }},
        };
    }
    // Brings `kind` up and drives it from now on, once it shows its page;
    // null when it does not.
    CHtmlCtrl* BringUp(const BrowserKind& kind) {
        CHtmlCtrl* browser = kind.browser();
        return browser && UsePage(*browser, kind.path) ? browser : nullptr;
    }
    // What the knowledge pop-up of the conversation area shows.
    std::wstring KnowledgeShown() const { return Area()->GetKnowledgePopup()->GetInfo()->GetContent().str(); }

    CMainWindowDlg* window_ = nullptr;
    HWND windowHandle_ = nullptr;
    strWebInfo* visitor_ = nullptr;
};

// ------------------------------------------------------- uploads to the knowledge base

TEST_F(ClientPagesTest, TheChatPagesUploadEditorGetsTheConversationAndClosesItself) {
    ASSERT_NO_FATAL_FAILURE(OpenForm<VekDeskDlg>());
    CChatDlg* chat = VisitorTalks();
    ASSERT_NE(chat, nullptr);
    UploadReachesTheEditor(chat, CChatDlg::IDC_UPLOAD, chat->GetDlgItem(CChatDlg::IDC_DISPLAY));
}

TEST_F(ClientPagesTest, TheRecordManagersUploadEditorGetsTheShownRecordsAndClosesItself) {
    ASSERT_NO_FATAL_FAILURE(OpenForm<VekDeskDlg>());
    CChatDlg* chat = VisitorTalks();
    ASSERT_NE(chat, nullptr);
    // The page's history button opens the manager on the visitor's records.
    chat->SendMessage(WM_COMMAND, CChatDlg::IDC_HISTORY);
    CChatManagerDlg* manager = nullptr;
    ASSERT_TRUE(EventWait::Until([&] {
        manager = Shown<CChatManagerDlg>().empty() ? nullptr : Shown<CChatManagerDlg>()[0];
        return manager && !WindowText(manager->GetDlgItem(CChatManagerDlg::IDC_RECORDS)).IsEmpty();
    }));
    UploadReachesTheEditor(manager, MAKEWPARAM(CChatManagerDlg::IDC_UPLOAD, BN_CLICKED),
                           manager->GetDlgItem(CChatManagerDlg::IDC_RECORDS));
}

// ------------------------------------------------------- visitor details

struct FormCase {
    const char* name;
    bool classic;
};

void PrintTo(const FormCase& form, std::ostream* out) { *out << form.name; }

class RevisePopupTest : public ClientPagesTest, public testing::WithParamInterface<FormCase> {};

// From the visitor's information page to the revise pop-up, whose page
// saves the new name: the list row and the chat tab take it and the pop-up
// closes.
TEST_P(RevisePopupTest, SavingANewNameRenamesTheVisitorsRowAndTab) {
    if (GetParam().classic) {
        ASSERT_NO_FATAL_FAILURE(OpenForm<CClassicDlg>());
    } else {
        ASSERT_NO_FATAL_FAILURE(OpenForm<VekDeskDlg>());
    }
    CChatDlg* chat = VisitorTalks();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(UsePage(InfoPageOf(chat), "/visitor/info.html"));
    Click("revise");
    CHtmlDlg* revise = PopupOnce(kRevise);
    ASSERT_NE(revise, nullptr);
    ASSERT_TRUE(UsePage(revise->m_browser, "/visitor/change.html"));
    EXPECT_EQ(page_.Evaluate("document.getElementById('webid').textContent").toString(), QString(kVisitorKey));

    page_.Evaluate(QString("document.getElementById('webname').value = '%1'; true").arg(QString::fromWCharArray(L"王先生")));
    Click("save");
    ASSERT_TRUE(EventWait::Until([] { return PagePopups::Shown(kRevise).empty(); }));
    EXPECT_EQ(visitor_->displayName, L"王先生");
    auto* visitors = static_cast<CListCtrl*>(window_->GetDlgItem(CMainWindowDlg::IDC_VISITORS));
    ASSERT_EQ(visitors->GetItemCount(), 1);
    EXPECT_EQ(visitors->GetItemText(0, 0), CString(L"王先生\r\n正在对话中..."));
    EXPECT_EQ(TabCaption(Strip(), visitor_), QString::fromWCharArray(L"王先生"));
}

INSTANTIATE_TEST_SUITE_P(Forms, RevisePopupTest,
                         testing::Values(FormCase{"Tabbed", false}, FormCase{"Classic", true}),
                         [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------- the knowledge pane

TEST_F(ClientPagesTest, TheKnowledgePaneShowsAnEntryInTheKnowledgePopup) {
    ASSERT_NO_FATAL_FAILURE(OpenForm<VekDeskDlg>());
    ASSERT_TRUE(UsePage(Area()->GetKnowledgePage()->m_browser, "/kb/search.html"));
    ASSERT_EQ(page_.Call(QString::fromWCharArray(L"ShowKBDetail(\"退换货\", \"<P>七天<B>无理由</B>退换</P>\", 40, 60)")), S_OK);
    CKnwledgeDlg* popup = Area()->GetKnowledgePopup();
    EXPECT_TRUE(popup->IsWindowVisible());
    EXPECT_EQ(popup->GetInfo()->GetContent(), CString(L"七天无理由退换\r\n"));
    EXPECT_EQ(WindowText(&popup->GetInfo()->m_editText).Find(L"退换货"), 0);
}

// ------------------------------------------------------- a chat page's information page

TEST_F(ClientPagesTest, SupervisionAndHandOverStartFromAChatsInformationPage) {
    ASSERT_NO_FATAL_FAILURE(OpenForm<VekDeskDlg>());
    CChatDlg* chat = VisitorTalks();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(UsePage(InfoPageOf(chat), "/visitor/info.html"));

    ASSERT_EQ(page_.Call("SuperviseUser(\"VKEY-9\", \"1002\", \"1001\", \"chat-9\", \"256\")"), S_OK);
    const std::string tail = Key("VKEY-9") + "\x02" "chat-9\x02" "0";
    EXPECT_EQ(SentFrames(MSG_SUPERVISE_USER, 2), (std::vector<std::string>{Int32(1002) + tail, Int32(256) + tail}));

    ASSERT_EQ(page_.Call("TurnDialog(\"VKEY-1\", \"5\", \"1001\", \"chat-1\", \"5\")"), S_OK);
    EXPECT_TRUE(EventWait::Until([] { return Shown<CDivertDlg>().size() == 1; }));
}

// ------------------------------------------------------- pages of other origins

TEST_F(ClientPagesTest, APopupShowingAPageOfAnotherOriginReachesNothing) {
    ASSERT_NO_FATAL_FAILURE(OpenForm<VekDeskDlg>());
    VekServerProcess otherServer;
    ASSERT_TRUE(otherServer.Start());
    struct Case {
        const char* host;
        const VekServerProcess* server;
        bool bridged;
    };
    // The ini's server, the same server under another name, another server.
    const Case cases[] = {{"127.0.0.1", &page_.Server(), true},
                          {"localhost", &page_.Server(), false},
                          {"127.0.0.1", &otherServer, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + ":" + std::to_string(c.server->HttpPort()));
        const CString address(QString("http://%1:%2/kb/view.html?uid=1001&kbid=7")
                                  .arg(c.host)
                                  .arg(c.server->HttpPort())
                                  .toStdWString()
                                  .c_str());
        CHtmlDlg* popup = CHtmlDlg::Open(window_, CSize(806, 600), L"外部", address);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(UsePage(popup->m_browser, "/kb/view.html"));
        EXPECT_EQ(page_.Evaluate("typeof Comm === 'object' && !!(window.qt && qt.webChannelTransport)").toBool(),
                  c.bridged);
        popup->DestroyWindow();
    }
    otherServer.Kill();
}

// The tabbed form logged on, with a visitor's chat page, beside another site.
class AnotherSitePagesTest : public ClientPagesTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ClientPagesTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenForm<VekDeskDlg>());
        desk_ = static_cast<VekDeskDlg*>(window_);
        ASSERT_TRUE(site_.Start());
        chat_ = VisitorTalks();
        ASSERT_NE(chat_, nullptr);
    }
    // Nothing the other site's pages called reached the main window: no
    // supervision went to the server, no knowledge view opened.
    void NothingOfTheOtherSiteCarriedOut() {
        for (const VekServerProcess::Frame& frame : page_.Server().Received(kOwnId))
            EXPECT_NE(frame.code, MSG_SUPERVISE_USER);
        EXPECT_TRUE(PagePopups::Shown(kView).empty());
    }

    VekDeskDlg* desk_ = nullptr;
    ForeignSite site_;
    CChatDlg* chat_ = nullptr;
};

// A server page in each kind of browser goes to another site, as a link to
// a visitor's footprint or an article does: the client shows that site's page,
// and the page's raw calls (supervise, the knowledge view, the statistics
// tab) do nothing. Back on the server's page, the bridge works.
TEST_F(AnotherSitePagesTest, EveryBrowserFollowsAServerPageToAnotherSiteWhosePageReachesNothing) {
    for (const BrowserKind& c : EveryKindOfBrowser(chat_)) {
        SCOPED_TRACE(c.name);
        CHtmlCtrl* browser = BringUp(c);
        ASSERT_NE(browser, nullptr);
        const QString serverPage = page_.Evaluate("location.href").toString();
        page_.Evaluate("location.href = '" + site_.Address("/foreign.html") + "'; true");
        ASSERT_TRUE(page_.WaitFor("location.pathname === '/foreign.html' && " + ForeignSite::SentForAWhile()));

        page_.Evaluate("location.href = '" + serverPage + "'; true");
        ASSERT_TRUE(UsePage(*browser, c.path));
        EXPECT_EQ(page_.Call("CallVisitor('v', 'u', 'm', 'c', 'w')"), S_OK);
    }
    NothingOfTheOtherSiteCarriedOut();
    EXPECT_EQ(desk_->GetCurrentTab(), 9003u);
}

// A server page holds a frame of another site, as one showing a map or a
// video does, in each kind of browser. The server pages that follow in that
// browser, by a link, by their location or by coming back to their tab, reach
// the main window; the frames reach nothing.
TEST_F(AnotherSitePagesTest, EveryBrowserKeepsTheBridgeAfterAServerPageThatHeldAFrameOfAnotherSite) {
    int step = 0;
    for (const BrowserKind& kind : EveryKindOfBrowser(chat_)) {
        SCOPED_TRACE(kind.name);
        ASSERT_NE(BringUp(kind), nullptr);
        const QString serverPage = page_.Evaluate("location.href").toString();
        const UINT tab = desk_->GetCurrentTab();
        std::vector<PageWays::Way> ways = PageWays::OwnWays();
        if (kind.backToTab) ways.push_back({"by its tab", ""});
        for (const PageWays::Way& way : ways) {
            SCOPED_TRACE(way.name);
            page_.Evaluate(site_.HoldInAFrame());
            ASSERT_TRUE(page_.WaitFor(ForeignSite::FrameSentForAWhile()));
            if (way.script.isEmpty()) {
                kind.backToTab();
            } else {
                page_.Evaluate(PageWays::Going(way, serverPage));
            }
            // The page that held the frame counted its rounds.
            ASSERT_TRUE(page_.WaitFor(QString("window.frameSent === undefined && location.pathname === '%1' &&"
                                              " document.readyState === 'complete'")
                                          .arg(kind.path)));
            const std::wstring content = L"第" + std::to_wstring(++step) + L"步";
            EXPECT_EQ(page_.Call(QString::fromStdWString(L"ShowKBDetail('知识', '<P>" + content + L"</P>', 40, 60)")),
                      S_OK);
            EXPECT_EQ(KnowledgeShown(), content + L"\r\n");
        }
        EXPECT_EQ(desk_->GetCurrentTab(), tab);
    }
    NothingOfTheOtherSiteCarriedOut();
}

}  // namespace client_pages
