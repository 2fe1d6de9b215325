// System-wide hot keys on a real X server (a private Xvfb): another X client
// presses the keys through XTest and tries to grab them itself.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <vector>
#include <xcb/xcb.h>

#include "CWnd.h"
#include "EventWait.h"
#include "HotKeys.h"
#include "OtherXClient.h"
#include "XvfbMain.h"

namespace {

constexpr std::uint32_t kControlL = OtherXClient::kControlL;
constexpr std::uint32_t kAltL = OtherXClient::kAltL;
constexpr std::uint32_t kCapsLock = OtherXClient::kCapsLock;
constexpr std::uint32_t kNumLock = OtherXClient::kNumLock;
constexpr UINT kCtrlAlt = MOD_CONTROL | MOD_ALT;

// A window that writes down the hot keys it gets.
class HotKeyWnd : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> hotKeys;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HOTKEY) hotKeys.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class HotKeyX11Test : public testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_XVFB();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(window.CreateEx(0, L"", L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    }
    void TearDown() override {
        if (window.m_hWnd) window.DestroyWindow();
    }
    bool Delivered(std::size_t count) {
        return EventWait::Until([&] { return window.hotKeys.size() >= count; });
    }

    HotKeyWnd window;
    OtherXClient other;
};

struct LockCase {
    const char* name;
    std::vector<std::uint32_t> locks;  // toggled on before the press, off after
    std::uint16_t lockMask;            // what they show in the keyboard state
};

class HotKeyLockTest : public HotKeyX11Test, public testing::WithParamInterface<LockCase> {};

TEST_P(HotKeyLockTest, APressAnywhereReachesTheRegisteringWindow) {
    ASSERT_TRUE(RegisterHotKey(window.m_hWnd, 7, kCtrlAlt, 'B'));
    for (std::uint32_t lock : GetParam().locks) other.Chord({lock});
    ASSERT_EQ(other.Modifiers() & (XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2), GetParam().lockMask);
    other.Chord({kControlL, kAltL, 'b'});
    for (std::uint32_t lock : GetParam().locks) other.Chord({lock});
    // Asked on the same connection, so the locks are off before the next case's client starts.
    ASSERT_EQ(other.Modifiers() & (XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2), 0);
    ASSERT_TRUE(Delivered(1));
    EXPECT_EQ(window.hotKeys[0], (std::pair<WPARAM, LPARAM>(7, MAKELPARAM(kCtrlAlt, 'B'))));
}

INSTANTIATE_TEST_SUITE_P(Locks, HotKeyLockTest,
                         testing::Values(LockCase{"None", {}, 0}, LockCase{"CapsLock", {kCapsLock}, XCB_MOD_MASK_LOCK},
                                         LockCase{"NumLock", {kNumLock}, XCB_MOD_MASK_2},
                                         LockCase{"Both", {kCapsLock, kNumLock}, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Before the event loop has run again, as when a window closes and another opens in one handler.
TEST_F(HotKeyX11Test, TheKeyOfAClosedWindowCanBeRegisteredAgainAtOnce) {
    ASSERT_TRUE(RegisterHotKey(window.m_hWnd, 3, kCtrlAlt, 'R'));
    window.DestroyWindow();
    HotKeyWnd next;
    ASSERT_TRUE(next.CreateEx(0, L"", L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_TRUE(RegisterHotKey(next.m_hWnd, 3, kCtrlAlt, 'R'));
    next.DestroyWindow();
}

TEST_F(HotKeyX11Test, TheGrabHoldsTheKeyForTheDesktopUntilTheWindowCloses) {
    ASSERT_TRUE(RegisterHotKey(window.m_hWnd, 1, kCtrlAlt, 'Q'));
    EXPECT_FALSE(other.CanGrab('q'));
    window.DestroyWindow();
    EXPECT_TRUE(EventWait::Until([&] { return other.CanGrab('q'); }));
}

TEST_F(HotKeyX11Test, UnregisteringGivesTheKeyBack) {
    ASSERT_TRUE(RegisterHotKey(window.m_hWnd, 1, kCtrlAlt, '5'));
    EXPECT_TRUE(UnregisterHotKey(window.m_hWnd, 1));
    EXPECT_TRUE(other.CanGrab('5'));
    other.Chord({kControlL, kAltL, '5'});
    // A grab still in place would deliver the key within this wait.
    EventWait::Until([] { return false; }, 300);
    EXPECT_TRUE(window.hotKeys.empty());
}

TEST_F(HotKeyX11Test, AKeyAnotherProgramHoldsFailsAndCanBeTakenOnceItIsFree) {
    ASSERT_TRUE(other.Grab('k'));
    EXPECT_FALSE(RegisterHotKey(window.m_hWnd, 1, kCtrlAlt, 'K'));
    other.Release('k');
    EXPECT_TRUE(RegisterHotKey(window.m_hWnd, 1, kCtrlAlt, 'K'));
    other.Chord({kControlL, kAltL, 'k'});
    EXPECT_TRUE(Delivered(1));
}

TEST_F(HotKeyX11Test, AKeyWithoutAKeyCodeFails) {
    EXPECT_FALSE(RegisterHotKey(window.m_hWnd, 1, kCtrlAlt, 0xFF));
}

}  // namespace
