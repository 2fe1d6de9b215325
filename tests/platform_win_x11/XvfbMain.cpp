#include "XvfbMain.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "TestEnvironment.h"

namespace {

XvfbDisplay* g_display = nullptr;

}  // namespace

XvfbDisplay& TestDisplay() { return *g_display; }

// On X11 the browser engine leaks from code built without frame pointers;
// only the slow unwinder follows such a leak back to the library that the
// leak suppressions name.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

int main(int argc, char** argv) {
    TestEnvironment::Prepare();
    testing::InitGoogleTest(&argc, argv);
    XvfbDisplay display;
    g_display = &display;
    if (!testing::GTEST_FLAG(list_tests) && display.Start() == XvfbDisplay::State::Running) {
        setenv("DISPLAY", display.Name().toLatin1().constData(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestEnvironment::GiveEachTestAFreshProgramFolder();
    return RUN_ALL_TESTS();
}
