#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "TestEnvironment.h"

int main(int argc, char** argv) {
    // Headless, on one 1920x1080 screen at scale 1, whether started by CTest or by hand: the layout
    // tests measure that screen, so a platform or scaling the caller's shell exports must not win.
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" VEK_SOURCE_DIR "/tests/support/screen-1920x1080.json", 1);
    TestEnvironment::Prepare();
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestEnvironment::GiveEachTestAFreshProgramFolder();
    return RUN_ALL_TESTS();
}
