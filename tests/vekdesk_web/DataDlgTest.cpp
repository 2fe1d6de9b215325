// The browser pane against the local server: loading view, page, error view
// and the refresh button.
#include <gtest/gtest.h>

#include <QImage>
#include <QTcpServer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "common/CDataDlg.h"
#include "EventWait.h"
#include "TestProgramFolder.h"
#include "VekServerProcess.h"
#include "WindowProbe.h"

namespace {

std::uint16_t UnusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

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

}  // namespace
