// The host's own window, driven in-process.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "HostMainWnd.h"
#include "HostMessages.h"

namespace {

class HostMainWndTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.CreateHidden()); }
    void TearDown() override { window.DestroyWindow(); }

    void SendStateText(int state, const wchar_t* text) {
        const CString stateText(text);
        window.SendMessage(WM_STATE_TEXT, static_cast<WPARAM>(state), reinterpret_cast<LPARAM>(&stateText));
    }

    HostMainWnd window;
};

TEST_F(HostMainWndTest, StaysHiddenAndKeepsTheLastStateText) {
    SendStateText(0, L"Vek 1001(在线)");
    SendStateText(3, L"1001(离开)");
    EXPECT_EQ(window.StateText(), CString(L"1001(离开)"));
    EXPECT_FALSE(window.IsWindowVisible());
}

TEST_F(HostMainWndTest, CloseFromTheMainWindowEndsTheProgramsLoop) {
    QTimer::singleShot(0, [this] { window.SendMessage(WM_CLOSE); });
    // Ends a loop that WM_CLOSE did not end, so a failure cannot hang the suite.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(2); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(window.m_hWnd);
}

}  // namespace
