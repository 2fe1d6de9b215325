// The host's own window, driven in-process.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "CMenu.h"
#include "EventWait.h"
#include "HostMainWnd.h"
#include "HostMessages.h"
#include "main/VekDeskMessages.h"
#include "TestProgramFolder.h"

namespace {

class HostMainWndTest : public testing::Test {
protected:
    void SetUp() override {
        // The skin folder is copied into the test program folder before the window is created.
        // skip_existing leaves files that an earlier test already copied untouched, so later runs
        // copy nothing over them.
        const auto skin = std::filesystem::path(std::getenv("VEK_SOURCE_DIR")) / "Skin";
        std::filesystem::copy(skin, TestProgramFolder::Path() / "Skin",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        ASSERT_TRUE(window.CreateHidden());
    }
    void TearDown() override { window.DestroyWindow(); }

    // The CString lives on this frame and only its address travels in lParam. That works because
    // SendMessage returns only after the window has handled the message; a posted message would
    // find the pointer dangling.
    void SendStateText(int state, const wchar_t* text) {
        const CString stateText(text);
        window.SendMessage(WM_STATE_TEXT, static_cast<WPARAM>(state), reinterpret_cast<LPARAM>(&stateText));
    }

    HostMainWnd window;
};

TEST_F(HostMainWndTest, StaysHiddenAndKeepsTheLastStateText) {
    // Only the last text counts: state 0 and then state 3 leave "1001(離开)" as the kept text.
    SendStateText(0, L"Vek 1001(在线)");
    SendStateText(3, L"1001(离开)");
    EXPECT_EQ(window.StateText(), CString(L"1001(离开)"));
    EXPECT_FALSE(window.IsWindowVisible());
}

TEST_F(HostMainWndTest, CloseFromTheMainWindowEndsTheProgramsLoop) {
    // The close is queued so that it arrives while exec below runs its loop. exec returns 0 only
    // when the close ended the loop, while the fallback timer makes it return 2.
    QTimer::singleShot(0, [this] { window.SendMessage(WM_CLOSE); });
    // Ends a loop that WM_CLOSE did not end, so a failure cannot hang the suite.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(2); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // Ending the loop leaves the window itself in place.
    EXPECT_TRUE(window.m_hWnd);
}

// The tray shows the own state: its text as the tip and its picture.
TEST_F(HostMainWndTest, TrayShowsTheOwnState) {
    EXPECT_TRUE(window.Tray().HasPicture());
    SendStateText(2, L"1001(忙碌)");
    EXPECT_EQ(window.State(), 2);
    EXPECT_EQ(window.Tray().GetTip(), CString(L"1001(忙碌)"));
    EXPECT_TRUE(window.Tray().HasPicture());
}

// A main window that records the states the host's menu chooses and that the
// tray brings forward.
class RecordingMain : public CWnd {
public:
    // Each WM_SET_STATE wParam, in arrival order, recorded before the default handling.
    std::vector<WPARAM> states;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SET_STATE) states.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class HostTrayTest : public HostMainWndTest {
protected:
    // The recording main window starts hidden and behind a visible window, so both showing it and
    // bringing it forward can be checked.
    void SetUp() override {
        HostMainWndTest::SetUp();
        ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0));
        ASSERT_TRUE(other.CreateEx(0, nullptr, L"other", WS_POPUP | WS_VISIBLE, RECT{200, 0, 300, 100}, nullptr, 0));
        window.SetMainWindow(main.m_hWnd);
        Bring(other);
    }
    void TearDown() override {
        other.DestroyWindow();
        main.DestroyWindow();
        HostMainWndTest::TearDown();
    }
    static void Bring(CWnd& front) {
        front.ShowWindow(SW_SHOW);
        front.SetForegroundWindow();
        // A fatal failure here returns from Bring only, not from the test that called it.
        ASSERT_TRUE(EventWait::Until([&] { return ::GetForegroundWindow() == front.m_hWnd; }));
    }
    // Blink ticks, as the timer delivers them.
    bool PictureAfterTicks(int ticks) {
        // Ticks are sent synchronously, so the picture read afterwards reflects all of them. From
        // a shown picture, one tick hides it and a second shows it again.
        for (int i = 0; i < ticks; ++i) window.SendMessage(WM_TIMER, HostMainWnd::TIMER_BLINK);
        return window.Tray().HasPicture();
    }

    RecordingMain main;
    CWnd other;
};

TEST_F(HostTrayTest, BlinksOnActivityUntilTheInputGetsTheFocus) {
    window.SendMessage(WM_PEER_ACTIVITY, 0);
    EXPECT_TRUE(window.IsBlinking());
    EXPECT_FALSE(PictureAfterTicks(1));
    EXPECT_TRUE(PictureAfterTicks(1));
    EXPECT_FALSE(PictureAfterTicks(1));
    // Posted, so it is handled on the loop; hence the wait for blinking to stop.
    window.PostMessage(WM_PEER_FOCUSED, 0);
    ASSERT_TRUE(EventWait::Until([&] { return !window.IsBlinking(); }));
    EXPECT_TRUE(window.Tray().HasPicture());
}

TEST_F(HostTrayTest, StopsBlinkingOnceTheMainWindowIsInFront) {
    window.SendMessage(WM_PEER_ACTIVITY, 0);
    Bring(main);
    // The check for a main window in front happens on a tick: one tick after it came forward ends
    // the blinking with the picture shown.
    PictureAfterTicks(1);
    EXPECT_FALSE(window.IsBlinking());
    EXPECT_TRUE(window.Tray().HasPicture());
}

TEST_F(HostTrayTest, ClickShowsTheMainWindow) {
    // The mouse message comes in lParam, as the tray notification carries it.
    window.SendMessage(HostMainWnd::WM_TRAY_NOTIFY, 0, WM_LBUTTONUP);
    EXPECT_TRUE(main.IsWindowVisible());
    EXPECT_TRUE(EventWait::Until([&] { return ::GetForegroundWindow() == main.m_hWnd; }));
}

struct MenuCase {
    const char* name;
    UINT chosen;
    std::vector<WPARAM> states;
};

class HostMenuTest : public HostTrayTest, public testing::WithParamInterface<MenuCase> {};

// The main window's menu button and a right click on the tray show the same
// menu; a state item sets that state in the main window.
TEST_P(HostMenuTest, MenuSetsTheChosenState) {
    // A chosen id of 0 means no item is picked, so no state reaches the main window.
    CMenu::ChooseNext(GetParam().chosen);
    window.SendMessage(WM_MENU_COMMAND);
    EXPECT_EQ(main.states, GetParam().states);
}

// The menu's quit ends the program through the program's orderly end.
TEST_F(HostTrayTest, MenuQuitEndsThroughTheProgramsQuit) {
    int quits = 0;
    // The quit goes only through this callback, so it counts exactly one call and sends no state.
    window.SetQuit([&] { ++quits; });
    CMenu::ChooseNext(HostMainWnd::ID_QUIT);
    window.SendMessage(WM_MENU_COMMAND);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(main.states.empty());
}

// Each item maps to its state value: online 1, busy 2, away 3, offline 0.
INSTANTIATE_TEST_SUITE_P(Items, HostMenuTest,
                         testing::Values(MenuCase{"Online", HostMainWnd::ID_ONLINE, {1}},
                                         MenuCase{"Busy", HostMainWnd::ID_BUSY, {2}},
                                         MenuCase{"Away", HostMainWnd::ID_AWAY, {3}},
                                         MenuCase{"Offline", HostMainWnd::ID_OFFLINE, {0}},
                                         MenuCase{"Nothing", 0, {}}),
                         [](const testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

}  // namespace
