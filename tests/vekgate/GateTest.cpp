#include "GateTest.h"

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
