// The host program's start in-process, against the local server: after the
// logon the desk's main window takes over the pump and the link.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CInfoMgr.h"
#include "CMsgProc.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "EventWait.h"
#include "main/VekDeskDlg.h"
#include "VekClientApp.h"
#include "VekServerProcess.h"

namespace {

class HostStartTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        HostOptions options;
        options.userId = 1001;
        options.password = "1234";
        options.port = server.TcpPort();
        app = std::make_unique<VekClientApp>(options);
        // Answers a failed bridge's box, so the test can see it instead of hanging.
        CMsgDlg::AnswerNext(IDOK);
        ASSERT_TRUE(app->Start());
        startupBoxes = CMsgDlg::TakeAnsweredBoxes();
    }
    void TearDown() override {
        app.reset();
        CUserDatabase::Release();
        CInfoMgr::Release();
    }
    bool StateTextHas(const wchar_t* text) const {
        return app->HostWindow().StateText().str().find(text) != std::wstring::npos;
    }
    CString OwnNameLine() const {
        CString text;
        app->MainWindow()->GetDlgItemText(VekDeskDlg::IDC_OWN_NAME, text);
        return text;
    }

    VekServerProcess server;
    std::unique_ptr<VekClientApp> app;
    std::vector<CMsgDlg::ShownBox> startupBoxes;
};

TEST_F(HostStartTest, MainWindowTakesTheLogonReplyFromThePumpAndReportsToTheHostWindow) {
    CMainWindowDlg* mainWnd = app->MainWindow();
    ASSERT_NE(mainWnd, nullptr);
    EXPECT_TRUE(startupBoxes.empty()) << "the page bridge was not available";
    EXPECT_TRUE(mainWnd->IsWindowVisible());
    EXPECT_EQ(mainWnd->GetActiveTimers().count(VekDeskDlg::TIMER_RECEIVE), 1u);
    EXPECT_TRUE(app->HostWindow().GetActiveTimers().empty());
    EXPECT_FALSE(app->HostWindow().IsWindowVisible());

    // The logon reply is still queued: one pass of the pump hands it to its main receiver.
    CMsgProc::Instance()->LoopReceiver();
    EXPECT_NE(OwnNameLine().str().find(L"(1001)"), std::wstring::npos) << OwnNameLine().str();
    EXPECT_TRUE(StateTextHas(L"1001(在线)")) << app->HostWindow().StateText().str();
}

TEST_F(HostStartTest, LinkLossReachesTheMainWindow) {
    CMsgProc::Instance()->LoopReceiver();
    ASSERT_TRUE(StateTextHas(L"1001(在线)"));
    server.Kill();
    // The host's text may already have moved on to the reconnection notice;
    // the state it was told stays offline either way.
    EXPECT_TRUE(EventWait::Until([&] {
        const strUserInfo* me = CInfoMgr::Instance()->GetMyInfo();
        return me && me->state == 0 && app->HostWindow().State() == 0;
    })) << app->HostWindow().StateText().str();
}

}  // namespace
