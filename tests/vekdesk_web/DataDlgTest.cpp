// The browser pane against the local server: loading view, page, error view
// and the refresh button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QTcpServer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/CDataDlg.h"
#include "EventWait.h"
#include "TestProgramFolder.h"
#include "VekServerProcess.h"
#include "VisibilityCounter.h"
#include "WindowProbe.h"

namespace {

std::uint16_t UnusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A page's message box runs its own event loop until it is answered, so the
// test answers it from a timer inside that loop: once the pane has noticed
// the box, or after a while when it never does.
class ScriptBoxAnswerer {
public:
    ScriptBoxAnswerer(const CDataDlg& pane, const VisibilityCounter& browser) : pane_(pane), browser_(browser) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start(20);
        waited_.start();
    }
    bool answered = false;
    bool noticed = false;
    int hiddenWhileUp = 0;

private:
    void Look() {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box) return;
        noticed = pane_.m_dialogSeen == 1;
        if (!noticed && waited_.elapsed() < 10000) return;
        hiddenWhileUp = browser_.hidden;
        timer_.stop();
        answered = true;
        box->accept();
    }

    const CDataDlg& pane_;
    const VisibilityCounter& browser_;
    QTimer timer_;
    QElapsedTimer waited_;
};

class DataDlgTest : public testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path skin = TestProgramFolder::Path() / "Skin" / "Default";
        std::filesystem::create_directories(skin);
        std::filesystem::copy_file(std::filesystem::path(std::getenv("VEK_SOURCE_DIR")) / "Skin/Default/ie_loadingGif.gif",
                                   skin / "ie_loadingGif.gif");
        host_.CreateEx(0, L"", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
        ASSERT_TRUE(pane_.Create(CDataDlg::IDD, &host_));
        pane_.MoveWindow(4, 4, 760, 560);
        pane_.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        pane_.DestroyWindow();
        host_.DestroyWindow();
    }

    std::wstring PageOf(std::uint16_t port) const {
        return QString("http://127.0.0.1:%1/crm.html?uid=1001&pwd=x").arg(port).toStdWString();
    }
    bool ShowsPage() const { return pane_.m_browser.IsWindowVisible(); }
    bool ShowsError() const {
        return pane_.m_errorLabel.IsWindowVisible() && pane_.m_refreshButton.IsWindowVisible();
    }
    bool ShowsLoading() const {
        return pane_.m_loadingLabel.IsWindowVisible() && pane_.m_loadingAnimation.IsWindowVisible() &&
               pane_.m_loadingAnimation.IsPlaying();
    }
    QImage AnimationShown() const { return pane_.m_loadingAnimation.GetWidget()->grab().toImage(); }
    QWebEnginePage* Page() const { return pane_.m_browser.View()->page(); }

    // A server with a page of our own at /NAME, whose last script
    // /update/held.js comes half and then stalls: the page does not finish
    // loading while the server runs.
    bool StartServerWithStalledPage(VekServerProcess& server, const std::string& name, const std::string& body) {
        const std::filesystem::path www = TestProgramFolder::Path() / "www";
        std::filesystem::create_directories(www);
        std::ofstream(www / name) << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>" << body
                                  << "<script src=\"/update/held.js\"></script></body></html>";
        return server.Start({"--no-demo", "--www", QString::fromStdString(www.string())}) &&
               server.PutFile("held.js", std::string(64000, ' ')) && server.ServeFile("held.js", "stall");
    }
    std::wstring OwnPage(const VekServerProcess& server, const std::string& name) const {
        return QString("http://127.0.0.1:%1/%2").arg(server.HttpPort()).arg(QString::fromStdString(name)).toStdWString();
    }

    CWnd host_;
    CDataDlg pane_;
};

TEST_F(DataDlgTest, ShowsTheLoadingViewUntilThePageHasLoaded) {
    VekServerProcess server;
    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(ShowsLoading());
    EXPECT_FALSE(ShowsPage());
    EXPECT_FALSE(ShowsError());
    pane_.Navigate(PageOf(server.HttpPort()).c_str());
    ASSERT_TRUE(EventWait::Until([&] { return ShowsPage(); }, 20000));
    EXPECT_FALSE(ShowsLoading());
    EXPECT_FALSE(pane_.m_loadingAnimation.IsPlaying());
    EXPECT_FALSE(ShowsError());
    EXPECT_EQ(pane_.m_errorShown, 0);
    CRect browser;
    pane_.m_browser.GetWindowRect(&browser);
    EXPECT_EQ(browser.Size(), CSize(760, 560));
    server.Stop();
}

TEST_F(DataDlgTest, LoadingAnimationTurnsAtThePictureSizeInTheMiddle) {
    const QImage first = AnimationShown();
    EXPECT_TRUE(EventWait::Until([&] { return AnimationShown() != first; }, 3000));
    EXPECT_EQ(pane_.m_loadingAnimation.GetSize(), CSize(first.width(), first.height()));
    CRect pane, animation;
    pane_.GetWindowRect(&pane);
    pane_.m_loadingAnimation.GetWindowRect(&animation);
    EXPECT_EQ(animation.CenterPoint(), pane.CenterPoint());
}

TEST_F(DataDlgTest, PaneWhoseAnimationCannotBeReadStillShowsItsLoadingText) {
    std::filesystem::remove(TestProgramFolder::Path() / "Skin" / "Default" / "ie_loadingGif.gif");
    CDataDlg pane;
    ASSERT_TRUE(pane.Create(CDataDlg::IDD, &host_));
    pane.ShowWindow(SW_SHOW);
    EXPECT_TRUE(pane.m_loadingLabel.IsWindowVisible());
    EXPECT_FALSE(pane.m_loadingAnimation.IsPlaying());
    EXPECT_EQ(pane.m_loadingAnimation.GetSize(), CSize(0, 0));
    pane.DestroyWindow();
}

TEST_F(DataDlgTest, ShowsTheErrorViewWhenThePageCannotBeLoaded) {
    pane_.Navigate(PageOf(UnusedPort()).c_str());
    ASSERT_TRUE(EventWait::Until([&] { return ShowsError(); }, 20000));
    EXPECT_FALSE(ShowsPage());
    EXPECT_FALSE(ShowsLoading());
    EXPECT_FALSE(pane_.m_loadingAnimation.IsPlaying());
    EXPECT_EQ(pane_.m_errorShown, 1);
    // The refresh button stands in the gap of the error text.
    CRect label, button;
    pane_.m_errorLabel.GetWindowRect(&label);
    pane_.m_refreshButton.GetWindowRect(&button);
    EXPECT_EQ(CPoint(button.left - label.left, button.top - label.top), CPoint(37, 20));
    EXPECT_EQ(button.Size(), CSize(40, 20));
}

TEST_F(DataDlgTest, RefreshLoadsTheSameAddressAgain) {
    const std::uint16_t port = UnusedPort();
    pane_.Navigate(PageOf(port).c_str());
    ASSERT_TRUE(EventWait::Until([&] { return ShowsError(); }, 20000));
    VekServerProcess server;
    ASSERT_TRUE(server.Start({"--no-demo", "--http-port", QString::number(port)}));
    CRect button;
    pane_.m_refreshButton.GetClientRect(&button);
    WindowProbe::LeftClick(&pane_.m_refreshButton, button.Width() / 2, button.Height() / 2);
    EXPECT_TRUE(ShowsLoading());
    ASSERT_TRUE(EventWait::Until([&] { return ShowsPage(); }, 20000));
    EXPECT_FALSE(ShowsError());
    EXPECT_EQ(pane_.m_errorShown, 0);
    server.Stop();
}

TEST_F(DataDlgTest, NavigatesOnRequestOnlyWhenFramed) {
    VekServerProcess server;
    ASSERT_TRUE(server.Start());
    const std::wstring page = PageOf(server.HttpPort());
    pane_.SendMessage(WM_DATA_NAVIGATE, reinterpret_cast<WPARAM>(page.c_str()));
    WindowProbe::ProcessEvents(500);  // long enough for a navigation, which must not start
    EXPECT_TRUE(pane_.m_browser.GetLocationURL().IsEmpty());
    pane_.m_framed = 1;
    pane_.SendMessage(WM_DATA_NAVIGATE, reinterpret_cast<WPARAM>(page.c_str()));
    ASSERT_TRUE(EventWait::Until([&] { return ShowsPage(); }, 20000));
    EXPECT_EQ(pane_.m_browser.GetLocationURL().str(), page);
    server.Stop();
}

// The browser shows once the page itself has loaded: a frame inside it that
// finished first leaves the loading view in place.
TEST_F(DataDlgTest, AFrameThatFinishesFirstDoesNotRevealThePage) {
    VekServerProcess server;
    ASSERT_TRUE(StartServerWithStalledPage(server, "framed.html",
                                           "<iframe src=\"/help.html\" onload=\"document.title='frame loaded'\"></iframe>"));
    pane_.Navigate(OwnPage(server, "framed.html").c_str());
    ASSERT_TRUE(EventWait::Until([&] { return Page()->title() == "frame loaded"; }, 20000));
    WindowProbe::ProcessEvents(300);  // long enough for a notice of the frame, which must change nothing
    EXPECT_FALSE(ShowsPage());
    EXPECT_TRUE(ShowsLoading());
    // The stalled script breaks off, and with it the page has loaded.
    server.Kill();
    EXPECT_TRUE(EventWait::Until([&] { return ShowsPage(); }, 20000));
    EXPECT_FALSE(ShowsLoading());
}

// While a page's message box is up the pane only takes note; once it has
// gone, the browser is hidden and shown once, so that it paints again.
TEST_F(DataDlgTest, APagesMessageBoxHasTheBrowserShownAgainOnceAfterIt) {
    VekServerProcess server;
    ASSERT_TRUE(server.Start());
    pane_.Navigate(PageOf(server.HttpPort()).c_str());
    ASSERT_TRUE(EventWait::Until([&] { return ShowsPage(); }, 20000));
    for (const char* script : {"alert('已保存')", "confirm('确定删除吗？')", "prompt('备注', '')"}) {
        SCOPED_TRACE(script);
        VisibilityCounter browser(pane_.m_browser.GetWidget());
        ScriptBoxAnswerer answerer(pane_, browser);
        Page()->runJavaScript(script);
        ASSERT_TRUE(EventWait::Until([&] { return answerer.answered && pane_.m_dialogSeen == 0; }));
        EXPECT_TRUE(answerer.noticed);
        EXPECT_EQ(answerer.hiddenWhileUp, 0);
        WindowProbe::ProcessEvents(300);  // a few more ticks, which must not show it again
        EXPECT_EQ(browser.hidden, 1);
        EXPECT_EQ(browser.shown, 1);
        EXPECT_TRUE(ShowsPage());
    }
    server.Stop();
}

// A message box while the page still loads leaves the loading view alone:
// the browser shows when the page has loaded, not when the box goes.
TEST_F(DataDlgTest, AMessageBoxWhileLoadingDoesNotRevealThePage) {
    VekServerProcess server;
    ASSERT_TRUE(StartServerWithStalledPage(server, "alerting.html", "<script>alert('欢迎')</script>"));
    VisibilityCounter browser(pane_.m_browser.GetWidget());
    ScriptBoxAnswerer answerer(pane_, browser);
    pane_.Navigate(OwnPage(server, "alerting.html").c_str());
    ASSERT_TRUE(EventWait::Until([&] { return answerer.answered && pane_.m_dialogSeen == 0; }, 20000));
    EXPECT_TRUE(answerer.noticed);
    WindowProbe::ProcessEvents(300);  // a few more ticks, which must not show it
    EXPECT_FALSE(ShowsPage());
    EXPECT_TRUE(ShowsLoading());
    EXPECT_EQ(browser.shown, 0);
    server.Kill();
}

}  // namespace
