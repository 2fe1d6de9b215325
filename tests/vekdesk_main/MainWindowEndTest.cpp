// The ways the main window ends the client. Each one stores the chat lines
// the database kept while another program held the file, once and in order,
// and closes the host once; the window manager's close is the close button's.
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "BoxWatch.h"
#include "common/CUserDatabase.h"
#include "conversations/ChatPaneMaker.h"
#include "CUtility.h"
#include "EventWait.h"
#include "ForeignWriter.h"
#include "main/ClientEnd.h"
#include "main/LocalMessageStore.h"
#include "main/VekDeskMessages.h"
#include "MainWindowFixture.h"
#include "MainWindowOnServer.h"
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

// Each way of ending runs once and does what it means: a quit that comes
// while the logon elsewhere's box waits ends the box, and the conversations
// are still left to the other place.
TEST_F(MainWindowEndTest, AQuitWhileTheLogonElsewhereBoxWaitsEndsTheBoxAndNoConversation) {
    BusRecorder bus;
    const BoxWatch quitting([&] { window->Quit(); });
    ASSERT_TRUE(Deliver(MSG_LOGON_ELSEWHERE, ""));
    ASSERT_TRUE(EventWait::Until([&] { return host.closeCount > 0; }));
    EXPECT_TRUE(quitting.Acted());
    EXPECT_FALSE(quitting.BoxOutlivedTheAct());
    EXPECT_EQ(bus.Count(WM_END_ALL_DIALOG), 0);
    EXPECT_EQ(host.closeCount, 1);
}

// Nobody answers the box that says the kept lines cannot be stored: a second
// request to end ends its wait, and the end goes on, once, dropping the lines.
TEST_F(MainWindowEndTest, ASecondQuitWhileTheDatabaseBoxWaitsEndsItAndTheEndDropsTheLines) {
    ForeignWriter other(Database());
    ASSERT_TRUE(other.Holds());
    for (const wchar_t* words : {L"第一句", L"第二句"}) {
        ASSERT_TRUE(CUserDatabase::Instance()->InsertChatLine({L"V1", words, L"", L"1_访客"}));
    }
    const BoxWatch quittingAgain([&] { window->Quit(); });
    window->Quit();
    EXPECT_TRUE(quittingAgain.Acted());
    EXPECT_FALSE(quittingAgain.BoxOutlivedTheAct());
    EXPECT_EQ(host.closeCount, 1);
    EXPECT_TRUE(ClientEnd::RowsLost());
    EXPECT_NE(LogText().find("Rows dropped when the database closed: 2"), std::string::npos) << LogText();
}

// A logon elsewhere leaves the conversations to the other place: their chat
// windows go, and none of them tells a peer anything on the way (a
// multi-person conversation's would say that the operator left it).
class LogonElsewhereTest : public MainWindowOnServerTest {
protected:
    void SetUp() override {
        MainWindowOnServerTest::SetUp();
        ASSERT_TRUE(PumpUntil([&] { return store().GetMyInfo() != nullptr && store().FindUser(1002) != nullptr; }));
        Integrated()->SetPaneMaker(ChatPaneMaker::MakeChatDlg);
    }
    strWebInfo* AddVisitor() {
        auto* visitor = new strWebInfo();
        std::strcpy(visitor->visitorId, "0123456789abcdef0123456789abcdef");
        visitor->state = 1;
        visitor->displayName = L"1_访客";
        store().InsertWeb(visitor);
        return visitor;
    }
    strGroupInfo* AddGroup() {
        strGroupInfo* group = store().InsertGroup();
        group->memberIds = {kOwnId, 1002};
        return group;
    }
    // The codes the link sent from the last call on; a marker sent last
    // shows that everything before it has reached the server. The requests
    // the window's timers make 1-10 s after the logon are left out: on a
    // busy machine they go out at any point of a test.
    std::vector<short> SentSinceLastAsked() {
        std::vector<short> codes;
        const std::string marker(32, 'z');
        if (!link.Send(MSG_WEB_INFO, marker)) return {-1};
        EventWait::Until([&] {
            for (const VekServerProcess::Frame& frame : server.Received(kOwnId))
                if (!IsLogonRequest(frame.code)) codes.push_back(frame.code);
            return !codes.empty() && codes.back() == MSG_WEB_INFO;
        });
        if (!codes.empty()) codes.pop_back();
        return codes;
    }
    static bool IsLogonRequest(short code) {
        for (const short asked : {MSG_MY_INFO, MSG_GET_LEAVE_WORD, MSG_GET_BULLETIN, MSG_GET_AUTO_REPLY, MSG_GET_PHRASE})
            if (code == asked) return true;
        return false;
    }
};

TEST_F(LogonElsewhereTest, TheChatWindowsGoAndNoPeerIsTold) {
    CMyTabCtrl& strip = Integrated()->GetTabStrip();
    for (strPeerInfo* peer : std::vector<strPeerInfo*>{store().FindUser(1002), AddVisitor(), AddGroup()}) {
        Integrated()->SendMessage(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(peer));
    }
    ASSERT_EQ(strip.GetItemCount(), 3);
    std::vector<HWND> pages;
    for (int tab = 0; tab < strip.GetItemCount(); ++tab) pages.push_back(strip.GetTabInfo(tab)->pane);
    SentSinceLastAsked();

    CMsgDlg::AnswerNext(IDOK);
    ASSERT_TRUE(Deliver(MSG_LOGON_ELSEWHERE, ""));
    ASSERT_TRUE(EventWait::Until([&] { return host.closeCount == 1; }));
    EXPECT_EQ(strip.GetItemCount(), 0);
    for (const HWND page : pages) EXPECT_FALSE(::IsWindow(page));
    EXPECT_EQ(SentSinceLastAsked(), std::vector<short>{});
}

}  // namespace
