// System-wide hot keys on a real X server (a private Xvfb): another X client
// presses the keys through XTest and tries to grab them itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "CWnd.h"
#include "EventWait.h"
#include "HotKeys.h"
#include "XvfbDisplay.h"

namespace {

XvfbDisplay* g_display = nullptr;

constexpr std::uint32_t kControlL = 0xFFE3;
constexpr std::uint32_t kAltL = 0xFFE9;
constexpr std::uint32_t kCapsLock = 0xFFE5;
constexpr std::uint32_t kNumLock = 0xFF7F;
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

// Another program on the same display: presses keys and grabs them with
// Ctrl+Alt.
class OtherClient {
public:
    static constexpr std::uint16_t kMask = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

    OtherClient() : connection_(xcb_connect(g_display->Name().toLatin1().constData(), nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~OtherClient() { xcb_disconnect(connection_); }

    std::uint8_t KeyCode(std::uint32_t keySym) const {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping{
            xcb_get_keyboard_mapping_reply(
                connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<std::uint8_t>(count)),
                nullptr),
            &std::free};
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
        for (int i = 0; i < count * mapping->keysyms_per_keycode; ++i) {
            if (symbols[i] == keySym) return static_cast<std::uint8_t>(setup->min_keycode + i / mapping->keysyms_per_keycode);
        }
        return 0;
    }
    // The keyboard's modifier and lock state as the server has it now.
    std::uint16_t Modifiers() const {
        std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> pointer{
            xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr), &std::free};
        return pointer ? pointer->mask : 0;
    }
    // Presses the keys in order and releases them in reverse.
    void Chord(const std::vector<std::uint32_t>& keySyms) {
        for (std::uint32_t keySym : keySyms) Fake(XCB_KEY_PRESS, keySym);
        for (auto it = keySyms.rbegin(); it != keySyms.rend(); ++it) Fake(XCB_KEY_RELEASE, *it);
        xcb_flush(connection_);
    }
    // True when this client could grab Ctrl+Alt and the key; it lets go at once.
    bool CanGrab(std::uint32_t keySym) {
        if (!Grab(keySym)) return false;
        Release(keySym);
        return true;
    }
    bool Grab(std::uint32_t keySym) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(connection_, 0, root_, kMask, KeyCode(keySym),
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error{xcb_request_check(connection_, cookie),
                                                                          &std::free};
        return !error;
    }
    void Release(std::uint32_t keySym) {
        xcb_ungrab_key(connection_, KeyCode(keySym), root_, kMask);
        xcb_flush(connection_);
    }

private:
    void Fake(std::uint8_t type, std::uint32_t keySym) {
        xcb_test_fake_input(connection_, type, KeyCode(keySym), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

class HotKeyX11Test : public testing::Test {
protected:
    void SetUp() override {
        if (g_display->GetState() == XvfbDisplay::State::NoBinary)
            GTEST_SKIP() << "no Xvfb on PATH: the X11 hot-key tests need one (scripts/install-deps.sh installs xvfb)";
        ASSERT_EQ(g_display->GetState(), XvfbDisplay::State::Running) << "Xvfb did not start";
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
    OtherClient other;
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
    ASSERT_TRUE(Delivered(1));
    EXPECT_EQ(window.hotKeys[0], (std::pair<WPARAM, LPARAM>(7, MAKELPARAM(kCtrlAlt, 'B'))));
}

INSTANTIATE_TEST_SUITE_P(Locks, HotKeyLockTest,
                         testing::Values(LockCase{"None", {}, 0}, LockCase{"CapsLock", {kCapsLock}, XCB_MOD_MASK_LOCK},
                                         LockCase{"NumLock", {kNumLock}, XCB_MOD_MASK_2},
                                         LockCase{"Both", {kCapsLock, kNumLock}, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2}),
                         [](const auto& info) { return std::string(info.param.name); });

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

// The display must be there before the application connects: Xvfb starts
// first, unless only the test names are asked for.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    XvfbDisplay display;
    g_display = &display;
    if (!testing::GTEST_FLAG(list_tests) && display.Start() == XvfbDisplay::State::Running) {
        setenv("DISPLAY", display.Name().toLatin1().constData(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
