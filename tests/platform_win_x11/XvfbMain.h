#pragma once
// The main function of tests that run on a private X server (XvfbMain.cpp):
// Xvfb starts before the application connects to it, unless only the test
// names are asked for. Without an Xvfb binary the application runs offscreen
// and such tests skip.
#include "XvfbDisplay.h"

XvfbDisplay& TestDisplay();

// In a test's SetUp: skips without an Xvfb binary, fails when it did not start.
#define SKIP_WITHOUT_XVFB()                                                                                     \
    do {                                                                                                        \
        if (TestDisplay().GetState() == XvfbDisplay::State::NoBinary)                                           \
            GTEST_SKIP() << "no Xvfb on PATH: the X11 tests need one (scripts/install-deps.sh installs xvfb)";  \
        ASSERT_EQ(TestDisplay().GetState(), XvfbDisplay::State::Running) << "Xvfb did not start";              \
    } while (false)
