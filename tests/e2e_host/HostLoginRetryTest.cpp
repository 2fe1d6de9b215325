// The host program's logon through its login windows, in-process, against the
// local server: a refused logon comes back to the login window with the reason
// in the client's language, and the next logon opens the main window; a main
// window that never got its logon reply comes back to the login window too.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CInfoMgr.h"
#include "common/CMsgDlg.h"
#include "EventWait.h"
#include "HostLogonTest.h"
#include "LoginOperator.h"
#include "main/VekDeskDlg.h"

namespace {

using HostLoginRetryTest = HostLogonTest;

TEST_F(HostLoginRetryTest, AWrongPasswordComesBackToTheLoginWindowAndTheRightOneOpensTheMainWindow) {
    LoginOperator login({L"4321", L"1234"});
    CMsgDlg::AnswerNext(IDOK);
    app = std::make_unique<VekClientApp>(options);
    ASSERT_TRUE(app->Start());

    const auto boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CString(L"密码错误！"));
    EXPECT_EQ(boxes[0].caption, CString(L"Vekora"));
    ASSERT_EQ(login.ShownWindows().size(), 2u);
    EXPECT_EQ(login.ShownWindows()[1].user, CString(L"1001"));
    EXPECT_EQ(login.ShownWindows()[1].password, CString(L""));

    ASSERT_NE(app->MainWindow(), nullptr);
    EXPECT_TRUE(app->MainWindow()->IsWindowVisible());
    EXPECT_TRUE(EventWait::Until([&] {
        const auto online = server.Online();
        return std::find(online.begin(), online.end(), 1001) != online.end();
    }));
}

// Whether it logged on from the command line or through the login window,
// a main window left without its logon reply goes, and the login window
// brings a logon whose main window works. A form that took over while the
// reply was awaited waits for it as long in its turn.
class MissedLogonReplyTest : public HostLogonTest, public testing::WithParamInterface<bool> {};

TEST_P(MissedLogonReplyTest, TheMainWindowGoesBackToTheLoginWindow) {
    ASSERT_NO_FATAL_FAILURE(StartWithoutTheLogonReply());
    ASSERT_TRUE(EventWait::Until([&] { return thief->taken; }));
    if (GetParam()) {
        ASSERT_NO_FATAL_FAILURE(SwitchToClassicForm(*app));
        CMsgDlg::TakeAnsweredBoxes();  // the switch's question
    }
    const HWND first = app->MainWindow()->GetSafeHwnd();
    const std::map<UINT_PTR, UINT> timers = app->MainWindow()->GetActiveTimers();
    const auto replyWait = timers.find(CMainWindowDlg::TIMER_LOGON_REPLY);
    ASSERT_NE(replyWait, timers.end());
    EXPECT_EQ(replyWait->second, CMainWindowDlg::LOGON_REPLY_MS);

    CMsgDlg::AnswerNext(IDOK);
    // Its time runs out now rather than after the wait.
    app->MainWindow()->SendMessage(WM_TIMER, CMainWindowDlg::TIMER_LOGON_REPLY);
    ASSERT_TRUE(EventWait::Until([&] {
        return app->MainWindow() && app->HostWindow().StateText().str().find(L"1001(在线)") != std::wstring::npos;
    }, 30000)) << app->HostWindow().StateText().str();
    EXPECT_EQ(CWnd::FromHandlePermanent(first), nullptr) << "the first main window is gone";
    EXPECT_EQ(loginOperator->ShownWindows().size(), 1u);
    const auto boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CString(L"未能收到服务器的登录应答，请重新登录。"));
    EXPECT_NE(CInfoMgr::Instance()->GetMyInfo(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Forms, MissedLogonReplyTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "AfterAFormSwitch" : "AsOpened");
});

}  // namespace
