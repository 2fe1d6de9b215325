#include <filesystem>
#include <functional>

#include "CStatic.h"
#include "CTreeCtrlBT.h"
#include "EventWait.h"
#include "IdleTime.h"
#include "main/VekDeskMessages.h"
#include "MainWindowFixture.h"
#include "MsgCodes.h"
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
    void SetUp() override {
        MainWindowTest::SetUp();
        const auto skin = std::filesystem::path(VEK_SOURCE_DIR_FOR_TESTS) / "Skin";
        std::filesystem::copy(skin, TestProgramFolder::Path() / "Skin", std::filesystem::copy_options::recursive);
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(link.LogOn(server.TcpPort()));
        OpenWindow(&link.Link());
        ASSERT_TRUE(PumpUntil([&] { return store().GetUserGroupCount() == 3 && Tree().GetCount() > 0; }));
        ASSERT_EQ(StatesSent(1), (std::vector<std::string>{"1"}));
        host.stateTexts.clear();
    }
    void TearDown() override {
        sys::IdleTime::SetOverride(std::nullopt);
        MainWindowTest::TearDown();
    }
    void Tick(UINT_PTR id) { window->SendMessage(WM_TIMER, id); }
    bool PumpUntil(const std::function<bool()>& done) {
        return EventWait::Until([&] {
            if (IsWindow(windowHandle)) Tick(VekDeskDlg::TIMER_RECEIVE);
            return done();
        });
    }
    // The states the window sent to the server, once `count` came (or time ran out).
    std::vector<std::string> StatesSent(std::size_t count) {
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
    UINT BitmapOf(int userId) const {
        for (HTREEITEM item = Tree().GetRootItem(); item; item = Next(item)) {
            const auto* record = reinterpret_cast<const strUserInfo*>(Tree().GetItemData(item));
            if (record && record->userId == userId) return Tree().GetItemBitmap(item);
        }
        return 0;
    }
    HTREEITEM Next(HTREEITEM item) const {
        if (HTREEITEM child = Tree().GetChildItem(item)) return child;
        for (; item; item = Tree().GetParentItem(item)) {
            if (HTREEITEM sibling = Tree().GetNextSiblingItem(item)) return sibling;
        }
        return nullptr;
    }
    std::vector<UINT> ColleagueBitmaps() const {
        std::vector<UINT> bitmaps;
        for (int userId = 1002; userId <= 1005; ++userId) bitmaps.push_back(BitmapOf(userId));
        return bitmaps;
    }
    std::vector<int> ColleagueStates() {
        std::vector<int> result;
        for (int userId = 1002; userId <= 1005; ++userId) result.push_back(store().FindUser(userId)->state);
        return result;
    }
    void ChooseState(int state) { window->SendMessage(WM_SET_STATE, static_cast<WPARAM>(state)); }
    bool HeadShows() const {
        return static_cast<CStatic*>(window->GetDlgItem(VekDeskDlg::IDC_HEAD))->GetBitmap() != nullptr;
    }
    // The colleague 1002 logs on beside the window, 1003 turns busy.
    void BringColleaguesOn() {
        ASSERT_TRUE(colleague.LogOn(server.TcpPort()));
        ASSERT_TRUE(server.Inject(kOwnId, MSG_CHANGE_STATE, Int32(1003) + "2"));
        ASSERT_TRUE(PumpUntil([&] { return ColleagueStates() == (std::vector<int>{1, 2, 0, 0}); }));
    }
    std::string StateList(const std::vector<std::pair<int, char>>& records) {
        std::string payload;
        for (const auto& [userId, digit] : records) payload += Int32(userId) + digit;
        return payload;
    }

    VekServerProcess server;
    TestOperator link{kOwnId};
    TestOperator colleague{1002};
    std::vector<std::string> states;
};

TEST_F(PresenceTest, ChosenStatesAreSentShownAndPictured) {
    struct Step {
        int chosen;
        int shownAfter;
        UINT ownBitmap;
        const wchar_t* text;  // null: no new status text
    };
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
    EXPECT_EQ(StatesSent(3), (std::vector<std::string>{"2", "3", "1"}));
}

TEST_F(PresenceTest, LinkRefusingFramesLeavesTheStateShown) {
    link.Link().Disconnect();
    ChooseState(2);
    EXPECT_EQ(store().GetMyInfo()->state, 1);
    EXPECT_EQ(BitmapOf(kOwnId), 9043u);
    EXPECT_TRUE(host.stateTexts.empty());
}

TEST_F(PresenceTest, IdleGoesAwayAfterTheSetMinutesAndInputComesBack) {
    store().Away = true;
    store().AwayTime = 5;
    store().AwayState = 3;
    sys::IdleTime::SetOverride(minutes(5) - milliseconds(1));
    Tick(VekDeskDlg::TIMER_LISTEN_AWAY);
    EXPECT_EQ(store().GetMyInfo()->state, 1);
    sys::IdleTime::SetOverride(minutes(5));
    Tick(VekDeskDlg::TIMER_LISTEN_AWAY);
    Tick(VekDeskDlg::TIMER_LISTEN_AWAY);
    EXPECT_EQ(store().GetMyInfo()->state, 3);
    EXPECT_EQ(BitmapOf(kOwnId), 9049u);
    sys::IdleTime::SetOverride(milliseconds(300));
    Tick(VekDeskDlg::TIMER_LISTEN_AWAY);
    EXPECT_EQ(store().GetMyInfo()->state, 1);
    EXPECT_EQ(StatesSent(2), (std::vector<std::string>{"3", "1"}));
    EXPECT_EQ(host.stateTexts, (std::vector<CString>{L"1001(离开)", L"1001(在线)"}));
}

TEST_F(PresenceTest, LostLinkGreysEveryColleague) {
    BringColleaguesOn();
    EXPECT_EQ(ColleagueBitmaps(), (std::vector<UINT>{9043, 9039, 9042, 9042}));
    link.Link().SetNotifyWindow(windowHandle);
    server.Kill();
    ASSERT_TRUE(EventWait::Until([&] {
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
    StatesSent(0);
    window->SendMessage(WM_LINK_STATE, static_cast<WPARAM>(-1));
    ASSERT_EQ(store().State3, 2);
    const std::string list =
        StateList({{1002, '8'}, {1002, '2'}, {1003, '3'}, {1004, '1'}, {4242, '1'}, {1005, '2'}});
    ASSERT_TRUE(server.Inject(kOwnId, MSG_USER_STATE_LIST, list));
    ASSERT_TRUE(PumpUntil([&] { return store().State3 == 3; }));
    EXPECT_EQ(ColleagueStates(), (std::vector<int>{2, 3, 1, 2}));
    EXPECT_EQ(ColleagueBitmaps(), (std::vector<UINT>{9039, 9049, 9043, 9039}));
    EXPECT_EQ(store().GetMyInfo()->state, 1);
    EXPECT_EQ(StatesSent(1), (std::vector<std::string>{"1"}));
}

TEST_F(PresenceTest, LostLinkWhileAwayChangesNothingButTheStateListStillCounts) {
    BringColleaguesOn();
    ChooseState(3);
    window->SendMessage(WM_LINK_STATE, static_cast<WPARAM>(-1));
    window->SendMessage(WM_LINK_STATE, 0);
    EXPECT_EQ(store().State3, 0);
    EXPECT_EQ(store().GetMyInfo()->state, 3);
    EXPECT_EQ(ColleagueStates(), (std::vector<int>{1, 2, 0, 0}));
    ASSERT_TRUE(server.Inject(kOwnId, MSG_USER_STATE_LIST, StateList({{1002, '0'}})));
    ASSERT_TRUE(PumpUntil([&] { return store().State3 == 3; }));
    EXPECT_EQ(ColleagueStates(), (std::vector<int>{0, 2, 0, 0}));
    EXPECT_EQ(store().GetMyInfo()->state, 3);
}

}  // namespace
