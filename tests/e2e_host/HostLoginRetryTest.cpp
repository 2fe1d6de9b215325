// The host program's logon through its login windows, in-process, against the
// local server: a refused logon comes back to the login window with the reason
// in the client's language, and the next logon opens the main window.
#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
