// The link tells its notify window when it is lost, as the host relies on.
#include <gtest/gtest.h>

#include <vector>

#include "CWnd.h"
#include "EventWait.h"
#include "TestOperator.h"
#include "VekServerProcess.h"

namespace {

// A top-level window that keeps every WM_LINK_STATE it gets.
class LinkStateWindow : public CWnd {
public:
    std::vector<WPARAM> linkStates;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_LINK_STATE) linkStates.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class LinkLostNotifyTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(window.CreateEx(0, L"", L"link state", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
        link.Link().SetNotifyWindow(window.m_hWnd);
        ASSERT_TRUE(link.LogOn(server.TcpPort()));
    }
    void TearDown() override { window.DestroyWindow(); }

    VekServerProcess server;
    LinkStateWindow window;
    TestOperator link{1001};
};

TEST_F(LinkLostNotifyTest, KilledServerPostsLinkStateMinusOneToTheNotifyWindow) {
    server.Kill();
    ASSERT_TRUE(EventWait::Until([&] { return !window.linkStates.empty(); }));
    EXPECT_EQ(window.linkStates, std::vector<WPARAM>{static_cast<WPARAM>(-1)});
    EXPECT_EQ(link.LinkLostCount(), 1);
}

}  // namespace
