// The host's own end, while no main window exists (before the first form,
// or while the operator logs on again at the login window).
#include <gtest/gtest.h>

#include <optional>

#include "BoxWatch.h"
#include "CInfoMgr.h"
#include "CMsgProc.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "ForeignWriter.h"
#include "main/ClientEnd.h"
#include "main/LocalMessageStore.h"
#include "VekClientApp.h"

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

}  // namespace
