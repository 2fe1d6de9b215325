#include <algorithm>

#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "EventWait.h"
#include "ForeignQuery.h"
#include "ForeignWriter.h"
#include "main/LocalMessageStore.h"
#include "main/VekDeskMessages.h"
#include "MainWindowOnServer.h"
#include "MsgCodes.h"

namespace {

using Timers = std::map<UINT_PTR, UINT>;

class MainWindowLoopbackTest : public MainWindowOnServerTest {
protected:
    void Tick(UINT_PTR id) { window->SendMessage(WM_TIMER, id); }
    long Rows(const char* table) {
        _RecordsetPtr rows;
        if (!CUserDatabase::Instance()->Query(rows, "SELECT * FROM %s", table)) return -1;
        return rows->RecordCount();
    }
    std::vector<short> RequestsSent() {
        std::vector<short> codes;
        for (const VekServerProcess::Frame& frame : server.Received(kOwnId)) {
            if (frame.code != MSG_CHANGE_STATE) codes.push_back(frame.code);
        }
        return codes;
    }
    // The states the server heard from the operator so far.
    const std::vector<std::string>& StatesSent() {
        for (const VekServerProcess::Frame& frame : server.Received(kOwnId)) {
            if (frame.code == MSG_CHANGE_STATE) states.push_back(frame.payload);
        }
        return states;
    }
    bool OwnOnline() {
        const std::vector<int> online = server.Online();
        return std::find(online.begin(), online.end(), kOwnId) != online.end();
    }
    // The server goes away and comes back on the same port; the link logs on
    // again by itself, as the host's does, and the window takes that logon's reply.
    void LoseTheLinkAndLogOnAgain() {
        link.Link().SetNotifyWindow(windowHandle);
        link.Link().EnableReconnect([](CData::ReconnectEvent) {});
        server.Kill();
        ASSERT_TRUE(PumpUntil([&] { return store().State3 == 2; }));
        ASSERT_TRUE(server.Restart());
        ASSERT_TRUE(PumpUntil([&] { return OwnOnline() && store().GetMyInfo()->state == 1; }, kBackOffMs));
    }
    void TearDown() override {
        link.Link().EnableReconnect(nullptr);
        MainWindowOnServerTest::TearDown();
    }
    // Long enough for the tries made while the server was away (1 s, 2 s, 4 s ...).
    static constexpr int kBackOffMs = 20000;
    std::vector<std::string> states;
};

TEST_F(MainWindowLoopbackTest, LogsOnAsksStoresAndQuits) {
    ASSERT_TRUE(PumpUntil([&] { return store().GetMyInfo() != nullptr; }));
    EXPECT_EQ(store().GetMyInfo()->name, L"王经理");
    EXPECT_EQ(window->GetActiveTimers(),
              (Timers{{VekDeskDlg::TIMER_GET_LEAVE_WORD, 4000}, {VekDeskDlg::TIMER_GET_BULLETIN, 5000},
                      {VekDeskDlg::TIMER_LISTEN_AWAY, 30000}, {VekDeskDlg::TIMER_GET_PHRASE, 10000},
                      {VekDeskDlg::TIMER_RECEIVE, 200}, {VekDeskDlg::TIMER_GET_MY_INFO, 1000}}));

    for (UINT_PTR id : {VekDeskDlg::TIMER_GET_MY_INFO, VekDeskDlg::TIMER_GET_LEAVE_WORD, VekDeskDlg::TIMER_GET_BULLETIN,
                        VekDeskDlg::TIMER_GET_PHRASE}) {
        Tick(id);
    }
    EXPECT_EQ(window->GetActiveTimers(),
              (Timers{{VekDeskDlg::TIMER_LISTEN_AWAY, 30000}, {VekDeskDlg::TIMER_RECEIVE, 200}}));
    std::vector<short> sent;
    ASSERT_TRUE(EventWait::Until([&] {
        for (short code : RequestsSent()) sent.push_back(code);
        return sent.size() >= 5;
    }));
    EXPECT_EQ(sent, (std::vector<short>{MSG_MY_INFO, MSG_GET_LEAVE_WORD, MSG_GET_BULLETIN, MSG_GET_AUTO_REPLY,
                                        MSG_GET_PHRASE}));

    ASSERT_TRUE(PumpUntil([&] { return store().GetPharseCount() == 3; }));
    EXPECT_EQ(Rows("LeaveWord"), 2);
    EXPECT_EQ(Rows("Bulletin"), 2);
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_LEAVE_WORD), CString(L"留言(2)"));
    EXPECT_EQ(ItemText(VekDeskDlg::IDC_BULLETIN), CString(L"公告(0)"));
    EXPECT_EQ(store().GetMyInfo()->greeting, L"您好，我是客服1001，很高兴为您服务！");
    EXPECT_EQ(store().GetAutoReply().delay2, 120);

    BusRecorder bus;
    window->SendMessage(WM_COMMAND, VekDeskDlg::IDC_CLOSE);
    Tick(VekDeskDlg::TIMER_BUT_CLOSE);
    EXPECT_EQ(bus.Count(WM_END_ALL_DIALOG), 1);
    EXPECT_EQ(host.closeCount, 1);
    EXPECT_EQ(window->GetActiveTimers().count(VekDeskDlg::TIMER_RECEIVE), 0u);
}

TEST_F(MainWindowLoopbackTest, RequestsAskedAgainStoreNoDuplicates) {
    ASSERT_TRUE(PumpUntil([&] { return store().GetMyInfo() != nullptr; }));
    Tick(VekDeskDlg::TIMER_GET_LEAVE_WORD);
    Tick(VekDeskDlg::TIMER_GET_BULLETIN);
    ASSERT_TRUE(PumpUntil([&] { return Rows("LeaveWord") == 2 && Rows("Bulletin") == 2; }));
    const std::size_t toasts = window->GetNotifications().Count();
    EXPECT_GT(toasts, 0u);
    store().SetAutoReply(0, 0, L"", 0, L"");
    window->SendMessage(WM_RESUME_LOGON);
    Tick(VekDeskDlg::TIMER_GET_LEAVE_WORD);
    Tick(VekDeskDlg::TIMER_GET_BULLETIN);
    ASSERT_TRUE(PumpUntil([&] { return ItemText(VekDeskDlg::IDC_LEAVE_WORD) == CString(L"留言(4)"); }));
    ASSERT_TRUE(PumpUntil([&] { return store().GetAutoReply().enabled == 1; }));
    EXPECT_EQ(Rows("LeaveWord"), 2);
    EXPECT_EQ(Rows("Bulletin"), 2);
    EXPECT_EQ(window->GetNotifications().Count(), toasts) << "a form switch announces nothing new";
}

// A colleague hands a visitor's conversation over: the request is recorded,
// and the line with the transcript reaches the visitor's chat window.
TEST_F(MainWindowLoopbackTest, HandedOverConversationArrivesWithItsTranscript) {
    TestOperator colleague(1002);
    ASSERT_TRUE(colleague.LogOn(server.TcpPort()));
    ASSERT_TRUE(PumpUntil([&] { return store().GetMyInfo() != nullptr; }));
    const std::string transcript = Gbk(L"1_张先生 2024-03-09 12:00:00\r\n有货吗\r\n");
    ASSERT_TRUE(colleague.Send(MSG_DIVERT, Int32(9) + Int32(kOwnId) + VisitorHead(0, "V9").substr(8) + transcript +
                                               "\x02" + Gbk(L"1_张先生") + "\x02" "search"));
    // The request is accepted at once, and the server's answer to that may
    // reach the page right after the line.
    ASSERT_TRUE(PumpUntil([&] { return panes.Took(store().FindWeb("V9"), transcript); }));
    EXPECT_EQ(store().FindWeb("V9")->siteId, 9);
}

// The operator chose away while the logon's reply was on its way, then
// switched the form: the form that takes over shows that state at the reply,
// and sends it.
TEST_F(MainWindowLoopbackTest, AFormThatTakesOverBeforeTheLogonReplyShowsTheStateChosenMeanwhile) {
    window->AwaitLogonReply();
    window->SendMessage(WM_SET_STATE, 3);
    CWnd* first = window;
    OpenWindow(&link.Link());
    window->SendMessage(WM_RESUME_LOGON);
    first->DestroyWindow();
    ASSERT_TRUE(PumpUntil([&] { return store().GetMyInfo() != nullptr && !StatesSent().empty(); }));
    EXPECT_EQ(StatesSent(), std::vector<std::string>{"3"});
    EXPECT_EQ(store().GetMyInfo()->state, 3);
    EXPECT_EQ(host.stateTexts.back().str(), L"1001(离开)");
}

// Another program writes the operator's file while the first logon opens it,
// so the file can be given neither the write-ahead journal nor the tables it
// lacks. The logon that brings a lost link back gives it both.
TEST_F(MainWindowLoopbackTest, TheLogonAfterALostLinkPreparesTheFileALockKeptFromTheFirst) {
    const std::filesystem::path file = LocalMessageStore::DatabasePath(kOwnId);
    const auto tables = [&] {
        return ForeignQuery::FirstColumn(
            file, "SELECT name FROM sqlite_schema WHERE type='table' AND name NOT LIKE 'sqlite%' ORDER BY name");
    };
    ASSERT_EQ(CUserDatabase::CreateDatabase(kOwnId), 1);
    ForeignWriter writer(file);
    ASSERT_TRUE(writer.Holds());
    // Whatever the database tells the operator of the lock meanwhile.
    CMsgDlg::AnswerEvery(IDOK);
    ASSERT_TRUE(PumpUntil([&] { return store().GetMyInfo() != nullptr; }));
    CMsgDlg::AnswerEvery(std::nullopt);
    CMsgDlg::TakeAnsweredBoxes();
    ASSERT_NE(ForeignQuery::FirstColumn(file, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    ASSERT_TRUE(tables().empty());
    writer.End();

    ASSERT_NO_FATAL_FAILURE(LoseTheLinkAndLogOnAgain());
    EXPECT_EQ(ForeignQuery::FirstColumn(file, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(tables(), (std::vector<std::string>{"Answer", "Bulletin", "Chat", "Group", "LeaveWord", "Phrase",
                                                  "Problem"}));
}

}  // namespace
