#include "TestEnvironment.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include "TestProgramFolder.h"

namespace {

class ProgramFolderPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { TestProgramFolder::Begin(); }
    void OnTestEnd(const testing::TestInfo&) override { TestProgramFolder::End(); }
};

}  // namespace

void TestEnvironment::Prepare() {
    for (const char* scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"}) {
        unsetenv(scaling);
    }
    setenv("VEK_SOURCE_DIR", VEK_SOURCE_DIR, 0);
    setenv("VEK_PROGRAM_DIR", VEK_PROGRAM_DIR, 0);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
}

void TestEnvironment::GiveEachTestAFreshProgramFolder() {
    testing::UnitTest::GetInstance()->listeners().Append(new ProgramFolderPerTest);
}
