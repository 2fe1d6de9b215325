/*
 * End-to-end presence tests of the main window against a local server process. They cover the
 * chosen state being sent, pictured in the tree and head and reported as status text; the idle
 * check switching it; a lost link greying everyone; and a state list restoring colleagues and
 * re-sending the chosen state. PresenceTest logs on, opens the window and waits for the groups, so
 * each test starts with state 1 already sent and no status texts. StatesSent drains
 * server-received frames and hands back only those since its last call. LinkBackTest adds
 * automatic reconnection and uses an answered MSG_SET_INPUT_PREVIEW as a barrier behind all
 * earlier requests.
 */
#include <algorithm>
#include <filesystem>
#include <functional>

#include "CFrameReader.h"
#include "CMsgProc.h"
#include "CStatic.h"
#include "CTreeCtrlBT.h"
#include "EventWait.h"
#include "IdleTime.h"
#include "main/VekDeskMessages.h"
#include "MainWindowFixture.h"
#include "MsgCodes.h"
#include "requests/CNotifyDlg.h"
#include "TestOperator.h"
#include "TestProgramFolder.h"
#include "VekServerProcess.h"
#include "WindowProbe.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;

// The main window logged on to the local server as 1001; the server's
// groups put 1002 and 1003 under 售前, 1004 and 1005 under 售后.
class PresenceTest : public MainWindowTest {
protected:
    // The window is opened only on the already logged-on link, and the wait for three groups and a
    // filled tree ensures the logon data was handled before any test acts.
    void SetUp() override {
        MainWindowTest::SetUp();
        const auto skin = std::filesystem::path(VEK_SOURCE_DIR_FOR_TESTS) / "Skin";
        std::filesystem::copy(skin, TestProgramFolder::Path() / "Skin", std::filesystem::copy_options::recursive);
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(link.LogOn(server.TcpPort()));
        OpenWindow(&link.Link());
        ASSERT_TRUE(PumpUntil([&] { return store().GetUserGroupCount() == 3 && Tree().GetCount() > 0; }));
        // Logon sends state 1 exactly once; consuming it here and clearing the texts leaves each
        // test counting only its own frames and texts.
        ASSERT_EQ(StatesSent(1), (std::vector<std::string>{"1"}));
        host.stateTexts.clear();
    }
    void TearDown() override {
        // Resets the idle override, which a test sets through a static, before the base teardown.
        sys::IdleTime::SetOverride(std::nullopt);
        MainWindowTest::TearDown();
    }
    // SendMessage delivers WM_TIMER synchronously, so a test fires a timer and sees its effect on
    // the next line.
    void Tick(UINT_PTR id) { window->SendMessage(WM_TIMER, id); }
    bool PumpUntil(const std::function<bool()>& done, int maxMs = 10000) {
        // Each poll sends TIMER_RECEIVE while the window exists, then checks done(); waits
        // therefore do not depend on the real timer firing, and the IsWindow check stops ticks
        // once the window is gone.
        return EventWait::Until([&] {
            if (IsWindow(windowHandle)) Tick(VekDeskDlg::TIMER_RECEIVE);
            return done();
        }, maxMs);
    }
    // The states the window sent to the server, once `count` came (or time ran out).
    std::vector<std::string> StatesSent(std::size_t count) {
        // Appends every MSG_CHANGE_STATE payload sent by kOwnId until `count` gathered; swapping
        // the buffer out leaves the member empty for the next call, and StatesSent(0) is used to
        // discard what came before.
        EventWait::Until([&] {
            for (const VekServerProcess::Frame& frame : server.Received(kOwnId)) {
                if (frame.code == MSG_CHANGE_STATE) states.push_back(frame.payload);
            }
            return states.size() >= count;
        });
        std::vector<std::string> taken;
        taken.swap(states);
        return taken;
    }
    CTreeCtrlBT& Tree() const { return *static_cast<CTreeCtrlBT*>(window->GetDlgItem(VekDeskDlg::IDC_TREE)); }
    // Walks every tree item in pre-order through Next; each item's data is read as a strUserInfo
    // pointer, and the first record with userId gives the bitmap, or 0 if none matches.
    UINT BitmapOf(int userId) const {
        for (HTREEITEM item = Tree().GetRootItem(); item; item = Next(item)) {
            // Items whose data is null are skipped rather than dereferenced.
            const auto* record = reinterpret_cast<const strUserInfo*>(Tree().GetItemData(item));
            if (record && record->userId == userId) return Tree().GetItemBitmap(item);
        }
        return 0;
    }
    // Pre-order successor: the first child, else the next sibling of this item or of the nearest
    // ancestor that has one, else nullptr, which ends the walk in BitmapOf.
    HTREEITEM Next(HTREEITEM item) const {
        if (HTREEITEM child = Tree().GetChildItem(item)) return child;
        for (; item; item = Tree().GetParentItem(item)) {
            if (HTREEITEM sibling = Tree().GetNextSiblingItem(item)) return sibling;
        }
        return nullptr;
    }
    // Bitmaps of 1002 to 1005 in id order, with 0 for any user without a tree item.
    std::vector<UINT> ColleagueBitmaps() const {
        std::vector<UINT> bitmaps;
        for (int userId = 1002; userId <= 1005; ++userId) bitmaps.push_back(BitmapOf(userId));
        return bitmaps;
    }
    std::vector<int> ColleagueStates() {
        std::vector<int> result;
        // FindUser's result is dereferenced unchecked, so each id 1002 to 1005 must be in the
        // store, as the logon groups put them there.
        for (int userId = 1002; userId <= 1005; ++userId) result.push_back(store().FindUser(userId)->state);
        return result;
    }
    // The chosen state travels in wParam; since SendMessage waits for the handler, callers check
    // the result immediately.
    void ChooseState(int state) { window->SendMessage(WM_SET_STATE, static_cast<WPARAM>(state)); }
    bool HeadShows() const {
        // True while the head control holds a bitmap; the state steps check a change never leaves
        // it empty.
        return static_cast<CStatic*>(window->GetDlgItem(VekDeskDlg::IDC_HEAD))->GetBitmap() != nullptr;
    }
    // The colleague 1002 logs on beside the window, 1003 turns busy.
    void BringColleaguesOn() {
        // The colleague's own logon makes 1002 state 1; the injected MSG_CHANGE_STATE, Int32 of
        // 1003 followed by the digit, makes 1003 state 2; 1004 and 1005 stay 0.
        ASSERT_TRUE(colleague.LogOn(server.TcpPort()));
        ASSERT_TRUE(server.Inject(kOwnId, MSG_CHANGE_STATE, Int32(1003) + "2"));
        // Waits until the window has processed both changes, so later bitmap checks see them.
        ASSERT_TRUE(PumpUntil([&] { return ColleagueStates() == (std::vector<int>{1, 2, 0, 0}); }));
    }
    // MSG_USER_STATE_LIST payload: each record is Int32(userId) followed by one state character,
    // concatenated with no separator.
    std::string StateList(const std::vector<std::pair<int, char>>& records) {
        std::string payload;
        for (const auto& [userId, digit] : records) payload += Int32(userId) + digit;
        return payload;
    }

    VekServerProcess server;
    // The window's own link, logged on as kOwnId; colleague is a second client logged on as 1002
    // only when a test calls BringColleaguesOn.
    TestOperator link{kOwnId};
    TestOperator colleague{1002};
    // Buffer filled and emptied only by StatesSent.
    std::vector<std::string> states;
};

TEST_F(PresenceTest, ChosenStatesAreSentShownAndPictured) {
    struct Step {
        int chosen;
        int shownAfter;
        UINT ownBitmap;
        const wchar_t* text;  // null: no new status text
    };
    // Choosing 2 twice adds no second text; 0 is shown and pictured but not sent; 7 leaves 1 shown
    // with no text, since 1 is already shown.
    const Step steps[] = {{2, 2, 9039, L"1001(忙碌)"}, {2, 2, 9039, nullptr},      {3, 3, 9049, L"1001(离开)"},
                          {0, 0, 9042, L"1001(离线)"}, {1, 1, 9043, L"1001(在线)"}, {7, 1, 9043, nullptr}};
    for (const Step& step : steps) {
        const std::size_t textsBefore = host.stateTexts.size();
        ChooseState(step.chosen);
        EXPECT_EQ(store().GetMyInfo()->state, step.shownAfter) << step.chosen;
        EXPECT_EQ(BitmapOf(kOwnId), step.ownBitmap) << step.chosen;
        EXPECT_TRUE(HeadShows());
        if (step.text) {
            ASSERT_EQ(host.stateTexts.size(), textsBefore + 1);
            EXPECT_EQ(host.stateTexts.back(), CString(step.text));
        } else {
            EXPECT_EQ(host.stateTexts.size(), textsBefore);
        }
    }
    // Only 2, 3 and 1 reach the server: the repeated 2, the 0 and the 7 send nothing.
    EXPECT_EQ(StatesSent(3), (std::vector<std::string>{"2", "3", "1"}));
}

TEST_F(PresenceTest, LinkRefusingFramesLeavesTheStateShown) {
    // With the link disconnected the choice cannot go out, and the test expects the shown state,
    // bitmap and texts to stay as after logon.
    link.Link().Disconnect();
    ChooseState(2);
    EXPECT_EQ(store().GetMyInfo()->state, 1);
    EXPECT_EQ(BitmapOf(kOwnId), 9043u);
    EXPECT_TRUE(host.stateTexts.empty());
}

TEST_F(PresenceTest, IdleGoesAwayAfterTheSetMinutesAndInputComesBack) {
    // Away on, 5 minutes, target 3: the same values the rule test's kAwayAfter5 uses.
    store().Away = true;
    store().AwayTime = 5;
    store().AwayState = 3;
    sys::IdleTime::SetOverride(minutes(5) - milliseconds(1));
    // 299999 ms of idle leaves state 1; the next override at exactly 5 minutes switches.
    Tick(VekDeskDlg::TIMER_LISTEN_AWAY);
    EXPECT_EQ(store().GetMyInfo()->state, 1);
    sys::IdleTime::SetOverride(minutes(5));
    Tick(VekDeskDlg::TIMER_LISTEN_AWAY);
    // A second tick at the limit must not send 3 again, as StatesSent(2) below shows only "3" and
    // "1".
    Tick(VekDeskDlg::TIMER_LISTEN_AWAY);
    EXPECT_EQ(store().GetMyInfo()->state, 3);
    EXPECT_EQ(BitmapOf(kOwnId), 9049u);
    // 300 ms idle counts as fresh input, so the chosen 1 comes back and is sent.
    sys::IdleTime::SetOverride(milliseconds(300));
    Tick(VekDeskDlg::TIMER_LISTEN_AWAY);
    EXPECT_EQ(store().GetMyInfo()->state, 1);
    EXPECT_EQ(StatesSent(2), (std::vector<std::string>{"3", "1"}));
    EXPECT_EQ(host.stateTexts, (std::vector<CString>{L"1001(离开)", L"1001(在线)"}));
}

TEST_F(PresenceTest, LostLinkGreysEveryColleague) {
    BringColleaguesOn();
    EXPECT_EQ(ColleagueBitmaps(), (std::vector<UINT>{9043, 9039, 9042, 9042}));
    // Routes link events to the window; without it the killed server would not be noticed by the
    // window.
    link.Link().SetNotifyWindow(windowHandle);
    server.Kill();
    ASSERT_TRUE(EventWait::Until([&] {
        // The link is gone, so events are processed directly instead of ticking TIMER_RECEIVE;
        // State3 reaching 2 marks the loss as handled.
        WindowProbe::ProcessEvents();
        return store().State3 == 2;
    }));
    EXPECT_EQ(ColleagueStates(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(ColleagueBitmaps(), (std::vector<UINT>{9042, 9042, 9042, 9042}));
    EXPECT_EQ(store().GetMyInfo()->state, 0);
    EXPECT_EQ(BitmapOf(kOwnId), 9042u);
    EXPECT_EQ(host.stateTexts, (std::vector<CString>{L"1001(离线)"}));
}

TEST_F(PresenceTest, StateListOfNRecordsUpdatesNColleaguesAndSendsTheChosenState) {
    BringColleaguesOn();
    // Discards the states sent so far, so only the one re-sent after the list is counted.
    StatesSent(0);
    // wParam -1 puts State3 to 2, as a lost link does in the previous test; the state list then
    // moves it to 3.
    window->SendMessage(WM_LINK_STATE, static_cast<WPARAM>(-1));
    ASSERT_EQ(store().State3, 2);
    const std::string list =
        StateList({{1002, '8'}, {1002, '2'}, {1003, '3'}, {1004, '1'}, {4242, '1'}, {1005, '2'}});
    ASSERT_TRUE(server.Inject(kOwnId, MSG_USER_STATE_LIST, list));
    ASSERT_TRUE(PumpUntil([&] { return store().State3 == 3; }));
    EXPECT_EQ(ColleagueStates(), (std::vector<int>{2, 3, 1, 2}));
    EXPECT_EQ(ColleagueBitmaps(), (std::vector<UINT>{9039, 9049, 9043, 9039}));
    EXPECT_EQ(store().GetMyInfo()->state, 1);
    // Own state was 1 when the list came, and 1 is sent once more.
    EXPECT_EQ(StatesSent(1), (std::vector<std::string>{"1"}));
}

// Away or not, a lost link shows the operator offline; the state list
// brings the chosen state back and tells the server.
TEST_F(PresenceTest, LostLinkWhileAwayGoesOfflineAndTheStateListBringsAwayBack) {
    BringColleaguesOn();
    ChooseState(3);
    ASSERT_EQ(StatesSent(1), (std::vector<std::string>{"3"}));
    // -1 then 0: the own state shows 0 and every colleague 0, while 3 stays the chosen state that
    // the list later restores and sends.
    window->SendMessage(WM_LINK_STATE, static_cast<WPARAM>(-1));
    window->SendMessage(WM_LINK_STATE, 0);
    EXPECT_EQ(store().State3, 2);
    EXPECT_EQ(store().GetMyInfo()->state, 0);
    EXPECT_EQ(ColleagueStates(), (std::vector<int>{0, 0, 0, 0}));
    ASSERT_TRUE(server.Inject(kOwnId, MSG_USER_STATE_LIST, StateList({{1002, '1'}})));
    ASSERT_TRUE(PumpUntil([&] { return store().State3 == 3; }));
    EXPECT_EQ(ColleagueStates(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(store().GetMyInfo()->state, 3);
    EXPECT_EQ(BitmapOf(kOwnId), 9049u);
    EXPECT_EQ(StatesSent(1), (std::vector<std::string>{"3"}));
}

// ------------------------------------------------- the server comes back

struct AbsenceCase {
    const char* name;
    int chosen;         // the state the operator chose
    bool idle;          // idle long enough to go away by itself
    int shownBefore;    // the state shown when the link goes
    const char* back;   // the state shown and sent after the new logon
};

// The window's link connects again by itself when the server went away, as
// the host's does. A flag answered by the server marks the point where every
// request sent before it is answered: the server answers in order.
class LinkBackTest : public PresenceTest, public testing::WithParamInterface<AbsenceCase> {
protected:
    void SetUp() override {
        PresenceTest::SetUp();
        // Counts each incoming MSG_SET_INPUT_PREVIEW frame; WaitForAnswers compares against this
        // count.
        CMsgProc::Instance()->SetFrameObserver([this](const char* frame, int length) {
            if (CFrameReader(frame, length).Code() == MSG_SET_INPUT_PREVIEW) ++answeredFlags;
        });
        // At the desk, unless a case says otherwise.
        sys::IdleTime::SetOverride(milliseconds(0));
        // Link events reach the window, and reconnect is enabled with a callback ignoring each
        // event, so the link logs on again by itself after a restart.
        link.Link().SetNotifyWindow(windowHandle);
        link.Link().EnableReconnect([](CData::ReconnectEvent) {});
    }
    void TearDown() override {
        // Reconnect is turned off before the base teardown, reversing SetUp's order.
        link.Link().EnableReconnect(nullptr);
        PresenceTest::TearDown();
    }
    // Sends one flag and waits for its answer; as the server answers in order, every earlier
    // request has been answered too.
    void WaitForAnswers() {
        const int before = answeredFlags;
        ASSERT_TRUE(link.Send(MSG_SET_INPUT_PREVIEW, Int32(1)));
        ASSERT_TRUE(PumpUntil([&] { return answeredFlags > before; }));
    }
    // The one-shot requests that are armed go out now, and their answers come in.
    void AskArmedRequests() {
        // Only timers still armed are ticked, so a request already made is not asked twice; the
        // flag wait then ensures their answers arrived.
        for (const UINT_PTR id : {VekDeskDlg::TIMER_GET_LEAVE_WORD, VekDeskDlg::TIMER_GET_BULLETIN,
                                  VekDeskDlg::TIMER_GET_PHRASE, VekDeskDlg::TIMER_GET_MY_INFO}) {
            if (window->GetActiveTimers().count(id) != 0) Tick(id);
        }
        WaitForAnswers();
    }
    // The notifications go; what a test counts afterwards is new.
    void CloseNotifications() {
        const NotifyColumn& column = window->GetNotifications();
        // Each notification gets WM_CLOSE; the wait lasts until the column reports none.
        for (std::size_t slot = 0; slot < column.Count(); ++slot) column.At(slot)->SendMessage(WM_CLOSE);
        ASSERT_TRUE(EventWait::Until([&] { return column.Count() == 0; }));
    }
    void GoAbsent(const AbsenceCase& c) {
        // Idle cases reach 3 through the idle check with a 1-minute limit and 1 minute idle;
        // chosen cases send the state directly. Either way the state must be shown and sent once.
        if (c.idle) {
            store().Away = true;
            store().AwayTime = 1;
            store().AwayState = 3;
            sys::IdleTime::SetOverride(minutes(1));
            Tick(VekDeskDlg::TIMER_LISTEN_AWAY);
            // Still idle, but no idle check may act before the new logon reads the settings again.
            store().Away = false;
        } else {
            ChooseState(c.chosen);
        }
        ASSERT_EQ(store().GetMyInfo()->state, c.shownBefore);
        ASSERT_EQ(StatesSent(1), (std::vector<std::string>{std::to_string(c.shownBefore)}));
    }
    int AssignmentCount() {
        int count = 0;
        // Length of the list from GetUserGroupPre, compared before and after the relogon to reveal
        // duplicated assignments.
        for (const strPreGroupInfo* a = store().GetUserGroupPre(); a; a = a->next) ++count;
        return count;
    }
    bool OwnOnline() {
        // Whether the server lists kOwnId as online, meaning the reconnect logged on again.
        const std::vector<int> online = server.Online();
        return std::find(online.begin(), online.end(), kOwnId) != online.end();
    }

    int answeredFlags = 0;
};

// Groups, colleagues, phrases, timers and notifications stay as they were
// before the link went; nothing is asked, inserted or announced twice.
TEST_P(LinkBackTest, NewLogonKeepsTheSessionAndBringsTheChosenStateBack) {
    const AbsenceCase& c = GetParam();
    // Answers of the one-shot requests are brought in first, so the counts taken below include
    // them.
    AskArmedRequests();
    ASSERT_GT(store().GetPharseCount(), 0);
    CloseNotifications();
    const auto timers = window->GetActiveTimers();
    const int groups = store().GetUserGroupCount();
    const int assignments = AssignmentCount();
    const int phrases = store().GetPharseCount();
    // The record's address is kept to prove the relogon reuses it rather than creating a new one.
    const strUserInfo* colleagueRecord = store().FindUser(1002);
    GoAbsent(c);

    server.Kill();
    ASSERT_TRUE(EventWait::Until([&] { return link.LinkLostCount() > 0; }));
    WindowProbe::ProcessEvents();
    // The loss must show State3 2 and own state 0 before the server is restarted.
    EXPECT_EQ(store().State3, 2);
    EXPECT_EQ(store().GetMyInfo()->state, 0);
    ASSERT_TRUE(server.Restart());
    // 20 s allows for the reconnect cycle; both the server's view and the link's own state must
    // agree.
    ASSERT_TRUE(PumpUntil([&] { return OwnOnline() && link.Link().IsConnected(); }, 20000));
    // All logon answers are handled before anything is compared.
    WaitForAnswers();

    EXPECT_EQ(window->GetActiveTimers(), timers);
    AskArmedRequests();
    EXPECT_EQ(store().GetUserGroupCount(), groups);
    EXPECT_EQ(AssignmentCount(), assignments);
    EXPECT_EQ(store().GetPharseCount(), phrases);
    EXPECT_EQ(store().FindUser(1002), colleagueRecord) << "the colleague records were made again";
    EXPECT_EQ(window->GetNotifications().Count(), 0u);
    // c.back is one digit, so its first character minus '0' is the state; for IdleAway it is 1,
    // because 1 was chosen and the idle check was turned off.
    EXPECT_EQ(store().GetMyInfo()->state, c.back[0] - '0');
    EXPECT_EQ(StatesSent(1), (std::vector<std::string>{c.back}));
}

// IdleAway shows 3 before the loss but expects 1 after it: the idle switch is not restored as a
// chosen state.
INSTANTIATE_TEST_SUITE_P(Absences, LinkBackTest,
                         testing::Values(AbsenceCase{"ChosenAway", 3, false, 3, "3"},
                                         AbsenceCase{"ChosenBusy", 2, false, 2, "2"},
                                         // Online was chosen; the idle check decides again.
                                         AbsenceCase{"IdleAway", 1, true, 3, "1"}),
                         [](const testing::TestParamInfo<AbsenceCase>& info) { return std::string(info.param.name); });

}  // namespace
