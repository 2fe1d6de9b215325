#include "GateTest.h"

#include <cstdlib>

#include "CInfoMgr.h"
#include "TestProgramFolder.h"

void GateTest::SetUp() {
    startFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(TestProgramFolder::Path());
}

void GateTest::TearDown() {
    std::filesystem::current_path(startFolder_);
    CInfoMgr::Release();
}

void GateTest::InstallSkin() {
    const std::filesystem::path source = std::filesystem::path(std::getenv("VEK_SOURCE_DIR")) / "Skin";
    std::filesystem::copy(source, TestProgramFolder::Path() / "Skin", std::filesystem::copy_options::recursive);
}
