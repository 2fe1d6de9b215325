#include "WindowTour.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>

#include "ChatShots.h"
#include "CData.h"
#include "CInfoMgr.h"
#include "CLoadingDlg.h"
#include "CLoginDlg.h"
#include "classic/CClassicDlg.h"
#include "common/CDataDlg.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "EventWait.h"
#include "main/VekDeskDlg.h"
#include "main/VekDeskMessages.h"
#include "ToolShots.h"
#include "VekClientApp.h"

namespace {

constexpr int kOwnId = 1001;
const char* const kVisitorInFront = "V1001";
// Visitors ask, type and write often enough for the main window to fill in a few seconds.
const QStringList kDemo = {"--demo", "--demo-period", "300"};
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
    ToolShots(camera_, [this] { return MainWindow(); }).TakeAll();
    ClassicForm();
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
    CLoginDlg login;
    login.m_pData = &link;
    if (login.Create(CLoginDlg::IDD)) {
        login.ShowWindow(SW_SHOW);
        login.GetDlgItem(CLoginDlg::IDC_PASSWORD)->SetWindowText(L"1234");
        camera_.Save(&login, "login");
        login.SendMessage(WM_COMMAND, CLoginDlg::IDC_NETSET_CHECK);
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

void WindowTour::ClassicForm() {
    CMsgDlg::AnswerNext(IDYES);
    MainWindow()->SendMessage(WM_COMMAND, VekDeskDlg::IDC_CHANGE);
    EventWait::Until([&] { return dynamic_cast<CClassicDlg*>(MainWindow()) != nullptr; });
    camera_.Save(MainWindow(), "main-classic");
}

CMainWindowDlg* WindowTour::MainWindow() const { return app_->MainWindow(); }
