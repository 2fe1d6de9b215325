// The host's own end, while no main window exists (before the first form,
// while the first logon waits for its answer, or while the operator logs on
// again at the login window).
#include <gtest/gtest.h>

#include <QTimer>
#include <optional>

#include "BoxWatch.h"
#include "CInfoMgr.h"
#include "CLoadingDlg.h"
#include "CLoginDlg.h"
#include "CMsgProc.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "ForeignWriter.h"
#include "HostLogonTest.h"
#include "main/ClientEnd.h"
#include "main/CMainWindowDlg.h"
#include "main/LocalMessageStore.h"
#include "VekClientApp.h"
#include "WindowShows.h"

namespace {

constexpr int kOwnId = 1001;

class HostQuitTest : public testing::Test {
protected:
    void TearDown() override {
        CMsgDlg::AnswerEvery(std::nullopt);
        CUserDatabase::Release();
        CMsgProc::Release();
        CInfoMgr::Release();
    }
};

// Nobody answers the box that says the kept lines cannot be stored: a second
// request to end ends its wait, and the one end goes on, dropping the lines.
TEST_F(HostQuitTest, ASecondQuitWhileTheDatabaseBoxWaitsEndsItAndTheEndDropsTheLines) {
    ASSERT_TRUE(LocalMessageStore::OpenForOperator(kOwnId));
    ForeignWriter other(LocalMessageStore::DatabasePath(kOwnId));
    ASSERT_TRUE(other.Holds());
    for (const wchar_t* words : {L"第一句", L"第二句"}) {
        ASSERT_TRUE(CUserDatabase::Instance()->InsertChatLine({L"V1", words, L"", L"1_访客"}));
    }
    VekClientApp app(HostOptions{});
    ASSERT_EQ(app.MainWindow(), nullptr);
    const BoxWatch quittingAgain([&] { app.Quit(); });
    app.Quit();
    EXPECT_TRUE(quittingAgain.Acted());
    EXPECT_FALSE(quittingAgain.BoxOutlivedTheAct());
    EXPECT_TRUE(ClientEnd::RowsLost());
}

using HostQuitDuringLogonTest = HostLogonTest;

// A quit while the logging-in window waits for the logon's answer ends the
// program there, as any quit: no login window opens again (each one checks
// for a new version, and would start the updater beside the ending client),
// no box says that the logon failed, and the exit status is the end's.
TEST_F(HostQuitDuringLogonTest, AQuitWhileTheLogonAnswerIsAwaitedOpensNoLoginWindowAgain) {
    LoginOperator login({L"1234", L"1234"});
    WindowShows<CLoginDlg> loginWindows;
    WindowShows<CLoadingDlg> waits([&] { app->Quit(); });
    app = std::make_unique<VekClientApp>(options);

    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(waits.Count(), 1);
    EXPECT_EQ(loginWindows.Count(), 1);
    EXPECT_TRUE(CMsgDlg::TakeAnsweredBoxes().empty());
    EXPECT_EQ(app->MainWindow(), nullptr);
}

// The same at the login window opened again after a logon whose reply went
// missing: the quit ends the program there, with the end's status.
TEST_F(HostQuitDuringLogonTest, AQuitAtTheLoginWindowAfterAMissingLogonReplyExitsWithTheEndsStatus) {
    options.password = "1234";
    thief = std::make_unique<LogonReplyThief>();
    WindowShows<CLoginDlg> loginWindows([&] { app->Quit(); });
    app = std::make_unique<VekClientApp>(options);
    // The reply's wait runs out as soon as the reply is gone, rather than after LOGON_REPLY_MS.
    QTimer replyGone;
    QObject::connect(&replyGone, &QTimer::timeout, [&] {
        if (!thief->taken || !app->MainWindow()) return;
        replyGone.stop();
        CMsgDlg::AnswerNext(IDOK);
        app->MainWindow()->SendMessage(WM_TIMER, CMainWindowDlg::TIMER_LOGON_REPLY);
    });
    replyGone.start(10);

    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(loginWindows.Count(), 1);
    EXPECT_EQ(app->MainWindow(), nullptr);
}

}  // namespace
