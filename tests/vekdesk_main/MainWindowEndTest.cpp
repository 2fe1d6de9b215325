// The ways the main window ends the client. Each one stores the chat lines
// the database kept while another program held the file, once and in order,
// and closes the host once; the window manager's close is the close button's.
#include <ostream>
#include <string>
#include <vector>

#include "common/CUserDatabase.h"
#include "CUtility.h"
#include "EventWait.h"
#include "ForeignWriter.h"
#include "main/LocalMessageStore.h"
#include "main/VekDeskMessages.h"
#include "MainWindowFixture.h"
#include "MsgCodes.h"
#include "StoredChatLines.h"

namespace {

class MainWindowEndTest : public MainWindowTest {
public:
    void PressCloseButton() { PressClose(WM_COMMAND, VekDeskDlg::IDC_CLOSE); }
    void CloseFromTheWindowManager() { PressClose(WM_SYSCOMMAND, SC_CLOSE); }
    void QuitFromTheHost() { window->Quit(); }
    void LogOnElsewhere() {
        CMsgDlg::AnswerNext(IDOK);
        ASSERT_TRUE(Deliver(MSG_LOGON_ELSEWHERE, ""));
    }

protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        OpenWindow();
        ASSERT_TRUE(Deliver(MSG_LOGON, LogonPayload("S", {"1001\x04" + Gbk(L"张三") + "\x04" "1"})));
        ASSERT_TRUE(CUserDatabase::Instance()->HoldsFile(Database()));
    }
    static std::wstring Database() { return LocalMessageStore::DatabasePath(kOwnId); }
    static void SetExitMode(const char* state) {
        CUtility::Instance()->WriteIniString("ExitMode", "state", state, "1001\\info.ini");
    }
    // The lines come while another program holds the file; it lets go after.
    static void KeepLines() {
        ForeignWriter other(Database());
        ASSERT_TRUE(other.Holds());
        for (const wchar_t* words : {L"第一句", L"第二句"}) {
            ASSERT_TRUE(CUserDatabase::Instance()->InsertChatLine({L"V1", words, L"", L"1_访客"}));
        }
        ASSERT_TRUE(StoredChatLines::In(Database()).empty());
    }
    void PressClose(UINT message, WPARAM wParam) {
        window->SendMessage(message, wParam);
        ASSERT_EQ(window->GetActiveTimers().at(VekDeskDlg::TIMER_BUT_CLOSE), 20u);
        window->SendMessage(WM_TIMER, VekDeskDlg::TIMER_BUT_CLOSE);
    }
    bool Ended() const { return !window->GetActiveTimers().count(VekDeskDlg::TIMER_RECEIVE) && host.closeCount > 0; }
};

struct EndCase {
    const char* name;
    void (MainWindowEndTest::*end)();
    // A quit ends the visitors' conversations; a logon elsewhere leaves them
    // to the other place.
    int conversationsEnded;
};

void PrintTo(const EndCase& end, std::ostream* out) { *out << end.name; }

class MainWindowEndingTest : public MainWindowEndTest, public testing::WithParamInterface<EndCase> {};

TEST_P(MainWindowEndingTest, StoresTheKeptLinesOnceAndClosesTheHostOnce) {
    ASSERT_NO_FATAL_FAILURE(KeepLines());
    BusRecorder bus;
    ASSERT_NO_FATAL_FAILURE((this->*GetParam().end)());
    ASSERT_TRUE(EventWait::Until([&] { return Ended(); }));
    EXPECT_EQ(StoredChatLines::In(Database()), (std::vector<std::string>{"第一句", "第二句"}));
    EXPECT_EQ(bus.Count(WM_END_ALL_DIALOG), GetParam().conversationsEnded);
    // Another way of ending that comes after changes nothing.
    window->Quit();
    CMsgDlg::AnswerNext(IDOK);
    window->SendMessage(WM_FORCED_LOGOUT);
    EXPECT_EQ(host.closeCount, 1);
    EXPECT_EQ(bus.Count(WM_END_ALL_DIALOG), GetParam().conversationsEnded);
    EXPECT_EQ(StoredChatLines::In(Database()).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Ways, MainWindowEndingTest,
                         testing::Values(EndCase{"CloseButton", &MainWindowEndTest::PressCloseButton, 1},
                                         EndCase{"WindowManagersClose", &MainWindowEndTest::CloseFromTheWindowManager, 1},
                                         EndCase{"HostsQuit", &MainWindowEndTest::QuitFromTheHost, 1},
                                         EndCase{"LogonElsewhere", &MainWindowEndTest::LogOnElsewhere, 0}),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// Any [ExitMode] but 1: the close button and the window manager's close hide
// the window, which goes on pumping with the database open.
class MainWindowHideTest : public MainWindowEndTest, public testing::WithParamInterface<EndCase> {};

TEST_P(MainWindowHideTest, OnlyHidesWithoutExitMode1) {
    SetExitMode("0");
    ASSERT_NO_FATAL_FAILURE((this->*GetParam().end)());
    EXPECT_TRUE(::IsWindow(windowHandle));
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_EQ(window->GetActiveTimers().count(VekDeskDlg::TIMER_RECEIVE), 1u);
    EXPECT_EQ(host.closeCount, 0);
    EXPECT_TRUE(CUserDatabase::Instance()->HoldsFile(Database()));
}

INSTANTIATE_TEST_SUITE_P(Ways, MainWindowHideTest,
                         testing::Values(EndCase{"CloseButton", &MainWindowEndTest::PressCloseButton, 0},
                                         EndCase{"WindowManagersClose", &MainWindowEndTest::CloseFromTheWindowManager, 0}),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
