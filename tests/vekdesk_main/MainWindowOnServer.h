#pragma once
// A main window logged on to the local server: its link is an operator the
// server knows, and the test pumps the frames as TIMER_RECEIVE would. It
// serves any fixture of the main window.
#include <functional>

#include "EventWait.h"
#include "MainWindowFixture.h"
#include "TestOperator.h"
#include "VekServerProcess.h"
#include "WinApi.h"

template <class Fixture>
class MainWindowOnServer : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(link.LogOn(server.TcpPort()));
        this->OpenWindow(&link.Link());
    }
    // Pumps until the condition holds.
    bool PumpUntil(const std::function<bool()>& done, int maxMs = 10000) {
        return EventWait::Until([&] {
            if (IsWindow(this->windowHandle)) this->window->SendMessage(WM_TIMER, VekDeskDlg::TIMER_RECEIVE);
            return done();
        }, maxMs);
    }

    VekServerProcess server;
    TestOperator link{MainWindowTest::kOwnId};
};

using MainWindowOnServerTest = MainWindowOnServer<MainWindowTest>;
