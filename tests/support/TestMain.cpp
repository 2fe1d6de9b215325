#include "TestProgramFolder.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class ProgramFolderPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { TestProgramFolder::Begin(); }
    void OnTestEnd(const testing::TestInfo&) override { TestProgramFolder::End(); }
};

}  // namespace

int main(int argc, char** argv) {
    // Headless, on one 1920x1080 screen at scale 1, whether started by CTest or by hand: the layout
    // tests measure that screen, so a platform or scaling the caller's shell exports must not win.
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" VEK_SOURCE_DIR "/tests/support/screen-1920x1080.json", 1);
    for (const char* scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"}) {
        unsetenv(scaling);
    }
    setenv("VEK_SOURCE_DIR", VEK_SOURCE_DIR, 0);
    setenv("VEK_PROGRAM_DIR", VEK_PROGRAM_DIR, 0);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ProgramFolderPerTest);
    return RUN_ALL_TESTS();
}
