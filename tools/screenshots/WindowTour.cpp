#include "WindowTour.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>

#include "ChatShots.h"
#include "CButton.h"
#include "CData.h"
#include "CInfoMgr.h"
#include "CLoadingDlg.h"
#include "CLoginDlg.h"
#include "classic/CClassicDlg.h"
#include "common/CDataDlg.h"
#include "common/CMsgDlg.h"
#include "conversations/CClassicFrameDlg.h"
#include "common/CUserDatabase.h"
#include "EventWait.h"
#include "main/VekDeskDlg.h"
#include "main/VekDeskMessages.h"
#include "PopupShots.h"
#include "ToolShots.h"
#include "UpdaterShot.h"
#include "VekClientApp.h"

namespace {

constexpr int kOwnId = 1001;
const char* const kVisitorInFront = "V1001";
// A colleague the local server's demo plays.
constexpr int kColleague = 1004;
// The demo's visitors write every few seconds.
constexpr int kConversationMs = 6000;
// Visitors ask, type and write often enough for the main window to fill in a few seconds.
const QStringList kDemo = {"--demo", "--demo-period", "300"};
// The proxy kind the login window lists third.
constexpr int kHttpProxy = 2;
// Browser panes load their pages from the local server.
constexpr int kPageMs = 8000;
// A few frames of the loading animation.
constexpr int kAnimationMs = 250;

}  // namespace

WindowTour::WindowTour(const QString& folder) : camera_(folder) {}

WindowTour::~WindowTour() {
    app_.reset();
    ShotCamera::Settle(0);
    CUserDatabase::Release();
    CInfoMgr::Release();
}

bool WindowTour::Run() {
    if (!StartServer()) return false;
    LoginWindows();
    LoadingPane();
    if (!LogOn()) return false;
    // After the chat pages the browser panes have long loaded their pages.
    ChatShots(camera_, server_, [this] { return MainWindow(); }).TakeAll();
    TabbedForm();
    PopupShots(camera_, [this] { return MainWindow(); }).TakeAll();
    ToolShots(camera_, [this] { return MainWindow(); }).TakeAll();
    ClassicForm();
    ClassicChatFrame();
    UpdaterShot(camera_, server_).Take();
    std::printf("%d pictures saved, %d failed\n", camera_.Saved(), camera_.Failed());
    return camera_.Failed() == 0;
}

// The robot knows the answers to the demo visitors' questions and is on.
bool WindowTour::StartServer() {
    if (!server_.Start(kDemo) ||
        !folder_.Prepare({server_.HttpPort(), server_.FilePort(), server_.TalkPort()})) {
        return false;
    }
    return QProcess::execute(QCoreApplication::applicationDirPath() + "/robotseed", {QString::number(kOwnId)}) == 0;
}

void WindowTour::LoginWindows() {
    CData link;
    link.SetUserId(kOwnId);
    link.SetPorxy(kHttpProxy, "192.168.1.20", 8080, "wangjl", "proxy-pass");
    CLoginDlg login;
    login.m_pData = &link;
    if (login.Create(CLoginDlg::IDD)) {
        login.ShowWindow(SW_SHOW);
        login.GetDlgItem(CLoginDlg::IDC_PASSWORD)->SetWindowText(L"1234");
        camera_.Save(&login, "login");
        // The operator ticks 网络设置 and sees the proxy the link has.
        static_cast<CButton*>(login.GetDlgItem(CLoginDlg::IDC_NETSET_CHECK))->SetCheck(BST_CHECKED);
        login.SendMessage(WM_COMMAND, MAKEWPARAM(CLoginDlg::IDC_NETSET_CHECK, BN_CLICKED));
        camera_.Save(&login, "login-proxy");
        login.DestroyWindow();
    }
    // Without a connected link the logging-in window waits for the server's answer.
    CLoadingDlg loading;
    loading.m_pData = &link;
    if (loading.Create(CLoadingDlg::IDD)) {
        loading.ShowWindow(SW_SHOW);
        camera_.Save(&loading, "logging-in", kPageMs);
        loading.DestroyWindow();
    }
}

// A browser pane whose page has not come, twice, its animation turned on between.
void WindowTour::LoadingPane() {
    CWnd host;
    host.CreateEx(0, L"", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 360, 240), nullptr, 0);
    CDataDlg pane(&host);
    if (pane.Create(CDataDlg::IDD, &host)) {
        pane.MoveWindow(0, 0, 360, 240);
        pane.ShowWindow(SW_SHOW);
        camera_.Save(&host, "pane-loading");
        camera_.Save(&host, "pane-loading-later", kAnimationMs);
        pane.DestroyWindow();
    }
    host.DestroyWindow();
}

bool WindowTour::LogOn() {
    HostOptions options;
    options.userId = kOwnId;
    options.password = "1234";
    options.port = server_.TcpPort();
    app_ = std::make_unique<VekClientApp>(options);
    if (!app_->Start()) {
        std::fputs("screenshots: the logon failed\n", stderr);
        return false;
    }
    const CInfoMgr& store = *CInfoMgr::Instance();
    return EventWait::Until([&] { return store.GetMyInfo() != nullptr; });
}

// With the conversation of the visitor the robot answers in front.
void WindowTour::TabbedForm() {
    if (strWebInfo* visitor = CInfoMgr::Instance()->FindWeb(kVisitorInFront)) {
        MainWindow()->SendWindowMsg(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(visitor), 0);
    }
    camera_.Save(MainWindow(), "main-tabbed", kPageMs);
}

// The operator is asked before the form changes.
void WindowTour::ClassicForm() {
    camera_.SaveModal("message-box-question", ShotCamera::Kind<CMsgDlg>(),
                      [&] { MainWindow()->SendMessage(WM_COMMAND, VekDeskDlg::IDC_CHANGE); }, IDYES);
    EventWait::Until([&] { return dynamic_cast<CClassicDlg*>(MainWindow()) != nullptr; });
    camera_.Save(MainWindow(), "main-classic");
}

// The classic form holds its conversations in a frame of their own, a tab each.
void WindowTour::ClassicChatFrame() {
    CInfoMgr& store = *CInfoMgr::Instance();
    for (strPeerInfo* peer : {static_cast<strPeerInfo*>(store.FindUser(kColleague)),
                              static_cast<strPeerInfo*>(store.FindWeb(kVisitorInFront))}) {
        if (peer) MainWindow()->SendWindowMsg(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(peer), 0);
    }
    CClassicFrameDlg* frame = nullptr;
    EventWait::Until([&] { return (frame = ShotCamera::FindShown<CClassicFrameDlg>()) != nullptr; });
    camera_.Save(frame, "classic-chat-frame", kConversationMs);
}

CMainWindowDlg* WindowTour::MainWindow() const { return app_->MainWindow(); }
