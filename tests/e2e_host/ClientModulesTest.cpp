// The modules the client loads by file name are built with it: each lies in
// the program folder, where the client looks for them.
#include <gtest/gtest.h>

#include <filesystem>

#include "ClientModules.h"
#include "ProgramFolder.h"

TEST(ClientModulesTest, EveryModuleTheClientLoadsLiesInItsProgramFolder) {
    const std::filesystem::path folder = sys::ProgramFolder::ExecutableFolder();
    ASSERT_TRUE(std::filesystem::exists(folder / "VekClient")) << folder;
    for (const wchar_t* module : kClientModules)
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / module)) << folder / module;
}
