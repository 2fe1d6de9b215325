// Hot keys where the system has none: the offscreen platform.
#include <gtest/gtest.h>

#include "CWnd.h"
#include "HotKeys.h"

namespace {

TEST(HotKeyOffscreen, RegisteringFailsAsOnASystemWithoutHotKeys) {
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, L"", L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_FALSE(RegisterHotKey(window.m_hWnd, 1, MOD_CONTROL | MOD_ALT, 'B'));
    EXPECT_FALSE(UnregisterHotKey(window.m_hWnd, 1));
    window.DestroyWindow();
}

}  // namespace
