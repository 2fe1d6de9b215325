// Names from an update description stay inside the program folder.
#include "InstallPath.h"

#include <gtest/gtest.h>

#include "TestProgramFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(InstallPath, ReadsRelativeNamesAndRefusesTheRest) {
    // Each case pairs raw GBK bytes from a description with the relative path expected back.
    const struct {
        const char* gbk;
        const char* path;  // nullptr: refused
    } cases[] = {
        {"a.dll", "a.dll"},
        {"Skin\\Default\\b.bmp", "Skin/Default/b.bmp"},
        {"conf/sub\\c.ini", "conf/sub/c.ini"},
        {"conf\\\\c.ini", "conf/c.ini"},
        {"\xc5\xe4\xd6\xc3\\a.ini", "配置/a.ini"},
        {"", nullptr},
        {"\\a.dll", nullptr},
        {"/etc/passwd", nullptr},
        {"C:\\Windows\\a.dll", nullptr},
        {"..\\..\\x", nullptr},
        {"Skin\\..\\..\\x", nullptr},
        {"Skin\\.\\x", nullptr},
        {"..", nullptr},
        {"Skin\\", nullptr},
    };
    // Backslashes and slashes both separate components, and doubled separators collapse. Empty
    // names, leading separators, absolute or drive paths, "." or ".." components and a trailing
    // separator are refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gbk);
        const auto path = InstallPath::FromDescription(c.gbk);
        if (c.path)
            EXPECT_EQ(path, fs::path(c.path));
        else
            EXPECT_EQ(path, std::nullopt);
    }
}

// Under resolves a relative name against the existing tree, matching existing entries without
// regard to case and keeping new components as given.
TEST(InstallPath, ALinkLeadsNowhereOutside) {
    const fs::path folder = TestProgramFolder::Path() / "program";
    const fs::path outside = TestProgramFolder::Path() / "outside";
    fs::create_directories(folder / "Skin" / "Default");
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, folder / "away");
    fs::create_directory_symlink(folder / "Skin", folder / "skin2");
    fs::create_symlink(outside / "a.dll", folder / "a.dll");

    EXPECT_EQ(InstallPath::Under(folder, "skin/default/b.bmp"), folder / "Skin" / "Default" / "b.bmp");
    EXPECT_EQ(InstallPath::Under(folder, "new/c.ini"), folder / "new" / "c.ini");
    // A link that stays inside the folder is allowed, and the path keeps the link's name.
    EXPECT_EQ(InstallPath::Under(folder, "skin2/Default/b.bmp"), folder / "skin2" / "Default" / "b.bmp");
    // A link to a directory outside is refused, in any case spelling, even when the rest of the
    // path does not exist yet.
    EXPECT_EQ(InstallPath::Under(folder, "away/b.bmp"), std::nullopt);
    EXPECT_EQ(InstallPath::Under(folder, "AWAY/new/b.bmp"), std::nullopt);
    // A link to a file outside is refused, as are ".." escapes and absolute paths.
    EXPECT_EQ(InstallPath::Under(folder, "a.dll"), std::nullopt);
    EXPECT_EQ(InstallPath::Under(folder, "Skin/../../outside/b.bmp"), std::nullopt);
    EXPECT_EQ(InstallPath::Under(folder, outside / "b.bmp"), std::nullopt);
}

}  // namespace
