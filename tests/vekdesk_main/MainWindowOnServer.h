#pragma once
// A main window logged on to the local server: its link is an operator the
// server knows, and the test pumps the frames as TIMER_RECEIVE would.
#include <functional>

#include "EventWait.h"
#include "MainWindowFixture.h"
#include "TestOperator.h"
#include "VekServerProcess.h"
#include "WinApi.h"

class MainWindowOnServerTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(link.LogOn(server.TcpPort()));
        OpenWindow(&link.Link());
    }
    // Pumps until the condition holds.
    bool PumpUntil(const std::function<bool()>& done) {
        return EventWait::Until([&] {
            if (IsWindow(windowHandle)) window->SendMessage(WM_TIMER, VekDeskDlg::TIMER_RECEIVE);
            return done();
        });
    }

    VekServerProcess server;
    TestOperator link{kOwnId};
};
