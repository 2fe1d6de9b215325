// The host in-process against a real local server that goes away and comes
// back on the same port: the client logs on again by itself and the open
// conversations go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chat/CChatDlg.h"
#include "CInfoMgr.h"
#include "classic/CClassicDlg.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "conversations/CIntegratedDlg.h"
#include "EventWait.h"
#include "main/VekDeskDlg.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "ServerAccounts.h"
#include "ServerFrames.h"
#include "TestOperator.h"
#include "VekClientApp.h"
#include "VekServerProcess.h"
#include "WindowProbe.h"

namespace {

// Long enough for the tries made while the server was away (1 s, 2 s, 4 s ...).
constexpr int kBackOffMs = 20000;

class HostReconnectTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        HostOptions options;
        options.userId = kOwnId;
        options.password = "1234";
        options.port = server.TcpPort();
        app = std::make_unique<VekClientApp>(options);
        // The host registers the page bridge: no box is shown, and none is
        // answered ahead, so a form switch's question gets the test's answer.
        ASSERT_TRUE(app->Start());
        ASSERT_TRUE(EventWait::Until([&] { return store().GetUserGroupCount() == 3 && StateTextIs(L"1001(在线)"); }));
        ASSERT_TRUE(colleague.LogOn(server.TcpPort()));
        ASSERT_TRUE(EventWait::Until([&] { return ColleagueState() == 1; }));
    }
    void TearDown() override {
        app.reset();
        WindowProbe::ProcessEvents();  // windows destroyed with the app are deleted on the loop
        CUserDatabase::Release();
        CInfoMgr::Release();
    }

    CInfoMgr& store() const { return *CInfoMgr::Instance(); }
    bool StateTextIs(const wchar_t* text) const { return app->HostWindow().StateText() == CString(text); }
    int ColleagueState() const {
        const strUserInfo* record = store().FindUser(kColleagueId);
        return record ? record->state : -1;
    }
    CWnd* PaneOf(const char* key) const {
        const strWebInfo* visitor = store().FindWeb(key);
        for (CWnd* child : app->MainWindow()->GetChildren()) {
            auto* area = dynamic_cast<CIntegratedDlg*>(child);
            if (area && visitor) return area->GetTabStrip().GetPane(visitor);
        }
        return nullptr;
    }
    bool PaneShows(const char* key, const wchar_t* text) const {
        CWnd* pane = PaneOf(key);
        if (!pane) return false;
        CString shown;
        pane->GetDlgItem(CChatDlg::IDC_DISPLAY)->GetWindowText(shown);
        return shown.Find(text) != -1;
    }
    // The visitor writes; the line shows in that visitor's open chat window.
    bool VisitorSays(const char* key, const wchar_t* name, const wchar_t* line) {
        if (!server.Inject(kOwnId, MSG_CHAT_WEB, VisitorLine(key, name, line))) return false;
        return EventWait::Until([&] { return PaneShows(key, line); });
    }
    std::vector<std::wstring> ChatContents() const {
        std::vector<std::wstring> contents;
        _RecordsetPtr rows;
        if (!CUserDatabase::Instance()->Query(rows, "SELECT Content FROM Chat")) return contents;
        for (; !rows->EndOfFile(); rows->MoveNext()) contents.push_back(static_cast<std::wstring>(rows->GetCollect(0L)));
        std::sort(contents.begin(), contents.end());
        return contents;
    }
    bool StateSent(const std::string& digit) {
        return EventWait::Until([&] {
            for (const VekServerProcess::Frame& frame : server.Received(kOwnId)) {
                if (frame.code == MSG_CHANGE_STATE && frame.payload == digit) return true;
            }
            return false;
        });
    }
    bool Online(int userId) {
        const std::vector<int> online = server.Online();
        return std::find(online.begin(), online.end(), userId) != online.end();
    }

    CClassicDlg* Classic() const { return dynamic_cast<CClassicDlg*>(app->MainWindow()); }
    VekDeskDlg* Tabbed() const { return dynamic_cast<VekDeskDlg*>(app->MainWindow()); }
    // As the operator does: the tabbed form asks first, the classic one does not.
    void SwitchForm() {
        if (VekDeskDlg* tabbed = Tabbed()) {
            CMsgDlg::AnswerNext(IDYES);
            tabbed->SendMessage(WM_COMMAND, VekDeskDlg::IDC_CHANGE);
            ASSERT_TRUE(EventWait::Until([&] { return Classic() != nullptr; }));
        } else {
            Classic()->SendMessage(WM_COMMAND, CClassicDlg::IDC_MAX);
            ASSERT_TRUE(EventWait::Until([&] { return Tabbed() != nullptr; }));
        }
    }

    VekServerProcess server;
    std::unique_ptr<VekClientApp> app;
    TestOperator colleague{kColleagueId};
};

TEST_F(HostReconnectTest, RestartedServerSeesTheClientBackWithItsConversationsOpen) {
    ASSERT_TRUE(VisitorSays("VA", L"1_北京访客", L"在吗"));
    ASSERT_TRUE(VisitorSays("VB", L"2_上海访客", L"价格多少"));
    const HWND paneA = PaneOf("VA")->GetSafeHwnd();

    server.Kill();
    ASSERT_TRUE(EventWait::Until([&] { return StateTextIs(L"正在重新连接…"); }));
    EXPECT_EQ(ColleagueState(), 0);
    EXPECT_EQ(store().GetMyInfo()->state, 0);

    ASSERT_TRUE(server.Restart());
    ASSERT_TRUE(colleague.LogOn(server.TcpPort()));
    ASSERT_TRUE(EventWait::Until([&] { return Online(kOwnId) && StateTextIs(L"1001(在线)"); }, kBackOffMs));
    EXPECT_TRUE(StateSent("1")) << "the chosen state goes to the new server";
    EXPECT_TRUE(EventWait::Until([&] { return ColleagueState() == 1; }));
    EXPECT_EQ(store().GetUserGroupCount(), 3) << "the groups were not inserted again";
    EXPECT_NE(store().State3, 0);

    ASSERT_EQ(PaneOf("VA")->GetSafeHwnd(), paneA) << "the chat window stayed open";
    ASSERT_TRUE(VisitorSays("VA", L"1_北京访客", L"还在吗"));
    EXPECT_EQ(ChatContents(), (std::vector<std::wstring>{L"价格多少", L"在吗", L"还在吗"}));
}

// The operator switches the form while the server is away: the state chosen
// last comes back with the link, shown and sent, as after a lost link
// without a switch.
struct SwitchWhileAwayCase {
    const char* name;
    int chosen;
    bool fromTabbed;  // else from the classic form
    const wchar_t* stateText;
};

class SwitchWhileAwayTest : public HostReconnectTest, public testing::WithParamInterface<SwitchWhileAwayCase> {};

TEST_P(SwitchWhileAwayTest, TheStateChosenBeforeTheSwitchComesBackWithTheLink) {
    const SwitchWhileAwayCase& c = GetParam();
    if (!c.fromTabbed) {
        ASSERT_NO_FATAL_FAILURE(SwitchForm());
    }
    app->MainWindow()->SendMessage(WM_SET_STATE, static_cast<WPARAM>(c.chosen));
    const std::string digit = std::to_string(c.chosen);
    ASSERT_TRUE(StateSent(digit));

    server.Kill();
    ASSERT_TRUE(EventWait::Until([&] { return store().State3 == 2 && store().GetMyInfo()->state == 0; }));
    ASSERT_NO_FATAL_FAILURE(SwitchForm());
    ASSERT_TRUE(server.Restart());
    ASSERT_TRUE(EventWait::Until([&] { return Online(kOwnId) && StateTextIs(c.stateText); }, kBackOffMs));
    EXPECT_TRUE(StateSent(digit));
    EXPECT_EQ(store().GetMyInfo()->state, c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Forms, SwitchWhileAwayTest,
                         testing::Values(SwitchWhileAwayCase{"OnlineToClassic", 1, true, L"1001(在线)"},
                                         SwitchWhileAwayCase{"BusyToTabbed", 2, false, L"1001(忙碌)"},
                                         SwitchWhileAwayCase{"AwayToClassic", 3, true, L"1001(离开)"}),
                         [](const testing::TestParamInfo<SwitchWhileAwayCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
