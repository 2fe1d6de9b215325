// How a window's close arrives on a real X server (a private Xvfb): the
// window manager's close request (another X client sends WM_DELETE_WINDOW,
// as a window manager does for its close button or Alt+F4) and a close the
// program asks for itself.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "CWnd.h"
#include "EventWait.h"
#include "HandleTable.h"
#include "OtherXClient.h"
#include "XvfbMain.h"

namespace {

// A window that writes down its close messages and leaves them to the default.
class ClosingWnd : public CWnd {
public:
    std::vector<std::pair<UINT, WPARAM>> closes;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SYSCOMMAND || message == WM_CLOSE) closes.emplace_back(message, wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class WindowCloseX11Test : public testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_XVFB();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(window.CreateEx(0, L"", L"closing", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
        ASSERT_TRUE(EventWait::Until([&] { return window.GetWidget()->windowHandle()->isExposed(); }));
        handle = window.m_hWnd;
    }
    void TearDown() override {
        if (HandleTable::IsLive(handle)) window.DestroyWindow();
    }

    ClosingWnd window;
    HWND handle = nullptr;
    OtherXClient other;
};

// On the desktop, the close box and Alt+F4 come as SC_CLOSE, whose default
// sends WM_CLOSE, whose default destroys the window.
TEST_F(WindowCloseX11Test, TheWindowManagersCloseComesAsTheSystemCommandThenWmClose) {
    other.AskToClose(static_cast<std::uint32_t>(window.GetWidget()->winId()));
    ASSERT_TRUE(EventWait::Until([&] { return !HandleTable::IsLive(handle); }));
    EXPECT_EQ(window.closes, (std::vector<std::pair<UINT, WPARAM>>{{WM_SYSCOMMAND, SC_CLOSE}, {WM_CLOSE, 0}}));
}

TEST_F(WindowCloseX11Test, ACloseTheProgramAsksForIsWmCloseAlone) {
    window.GetWidget()->close();
    EXPECT_FALSE(HandleTable::IsLive(handle));
    EXPECT_EQ(window.closes, (std::vector<std::pair<UINT, WPARAM>>{{WM_CLOSE, 0}}));
}

}  // namespace
