#include "ProgramFolder.h"
#include "TestProgramFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

using sys::ProgramFolder;
namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

TEST(ProgramFolder, RootIsVekHome) { EXPECT_EQ(ProgramFolder::Root(), TestProgramFolder::Path()); }

TEST(ProgramFolder, RootWithoutVekHomeIsTheExecutablesFolder) {
    std::string saved = std::getenv("VEK_HOME");
    unsetenv("VEK_HOME");
    EXPECT_EQ(ProgramFolder::Root(), fs::read_symlink("/proc/self/exe").parent_path());
    setenv("VEK_HOME", "", 1);  // empty counts as unset
    EXPECT_EQ(ProgramFolder::Root(), fs::read_symlink("/proc/self/exe").parent_path());
    setenv("VEK_HOME", saved.c_str(), 1);
}

TEST(ProgramFolder, MapsWindowsPathsUnderTheRoot) {
    const fs::path root = TestProgramFolder::Path();
    const struct {
        std::wstring windows;
        fs::path expected;
    } cases[] = {
        {L"Skin\\Default\\a.bmp", root / "Skin/Default/a.bmp"},
        {L"12\\info.ini", root / "12/info.ini"},
        {L"VekClient.ini", root / "VekClient.ini"},
        {L"CatchScreen\\", root / "CatchScreen/"},
        {L"", root / ""},
        {L"/tmp/elsewhere/x.txt", "/tmp/elsewhere/x.txt"},
        {L"/tmp\\elsewhere\\y.txt", "/tmp/elsewhere/y.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgramFolder::Resolve(c.windows), c.expected);
    }
    EXPECT_EQ(ProgramFolder::Resolve(std::wstring_view()).string().back(), '/');
    EXPECT_EQ(ProgramFolder::Resolve(L"CatchScreen\\").string().back(), '/');
}

TEST(ProgramFolder, FindsExistingFilesWhateverTheirCase) {
    const fs::path root = TestProgramFolder::Path();
    Touch(root / "skin/DEFAULT/A.BMP");
    Touch(root / "Language/中文.ini");
    EXPECT_EQ(ProgramFolder::Resolve(L"Skin\\Default\\a.bmp"), root / "skin/DEFAULT/A.BMP");
    EXPECT_EQ(ProgramFolder::Resolve("SKIN\\default\\a.Bmp"), root / "skin/DEFAULT/A.BMP");
    EXPECT_EQ(ProgramFolder::Resolve(L"language\\中文.INI"), root / "Language/中文.ini");
    // Components with no match stay as written, below the matched ones.
    EXPECT_EQ(ProgramFolder::Resolve(L"Skin\\Default\\new.bmp"), root / "skin/DEFAULT/new.bmp");
    EXPECT_EQ(ProgramFolder::Resolve(L"Skin\\Other\\b.bmp"), root / "skin/Other/b.bmp");
    EXPECT_EQ(ProgramFolder::Resolve(L"SKIN\\"), root / "skin/");
}

TEST(ProgramFolder, PrefersTheExactName) {
    const fs::path root = TestProgramFolder::Path();
    Touch(root / "a.txt");
    Touch(root / "A.txt");
    EXPECT_EQ(ProgramFolder::Resolve(L"a.txt"), root / "a.txt");
    EXPECT_EQ(ProgramFolder::Resolve(L"A.txt"), root / "A.txt");
}

}  // namespace
