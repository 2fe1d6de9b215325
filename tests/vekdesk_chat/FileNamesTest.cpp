// The rules for names and sizes of transferred files.
#include <gtest/gtest.h>

#include <fstream>

#include "chat/CFileDlg.h"
#include "chat/FileNames.h"
#include "CMyProgressCtrl.h"
#include "TestFiles.h"

namespace {

// Only what follows the last slash or backslash is kept, so a\..\..\b.txt becomes "b.txt". An
// empty, dot-only or slash-ended name falls back to "file". Control characters such as 0x01 and
// 0x7F are dropped, and non-ASCII letters stay.
TEST(FileNames, APeersNameIsReducedToItsBaseName) {
    const struct {
        const wchar_t* offered;
        const wchar_t* kept;
    } cases[] = {
        {L"report.doc", L"report.doc"},
        {L"../../.bashrc", L".bashrc"},
        {L"/etc/passwd", L"passwd"},
        {L"C:\\Windows\\evil.exe", L"evil.exe"},
        {L"a\\..\\..\\b.txt", L"b.txt"},
        {L"..", L"file"},
        {L".", L"file"},
        {L"", L"file"},
        {L"dir/", L"file"},
        {L"bad\x01name\x7F.txt", L"badname.txt"},
        {L"报告.xls", L"报告.xls"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileNames::SafeName(c.offered), c.kept) << c.offered;
}

// Only the last extension counts, whatever its case: "a.png.txt" is no picture, "a.exe.zip" is not
// refused, and a bare "exe" has no extension at all.
TEST(FileNames, ExtensionsDecideWhatIsAPictureAndWhatIsNeverSent) {
    const struct {
        const wchar_t* name;
        bool picture;
        bool refused;
    } cases[] = {
        {L"a.JPG", true, false},   {L"a.jpeg", true, false}, {L"x/a.Png", true, false},
        {L"a.gif", true, false},   {L"a.bmp", true, false},  {L"a.png.txt", false, false},
        {L"SETUP.EXE", false, true}, {L"a.com", false, true}, {L"a.Jsp", false, true},
        {L"exe", false, false},    {L"a.exe.zip", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileNames::IsPictureName(c.name), c.picture) << c.name;
        EXPECT_EQ(FileNames::IsRefusedForSending(c.name), c.refused) << c.name;
    }
    // The full extension runs from the first dot of the base name, so the dot in the folder
    // "dir.x" does not count.
    EXPECT_EQ(FileNames::FullExtension(L"dir.x/report.tar.gz"), L"tar.gz");
    EXPECT_EQ(FileNames::FullExtension(L"README"), L"");
}

// A taken name gains " (n)" before its full extension, with n counting from 2. "../a.tar.gz" is
// first reduced to "a.tar.gz", skips both existing files and becomes "a (3).tar.gz". A directory
// takes its name just as a file does.
TEST(FileNames, AFreeNameNeverTakesAnExistingFilesPlace) {
    const auto folder = TestFiles::Folder("free");
    EXPECT_EQ(FileNames::FreePath(folder, L"a.tar.gz"), folder / "a.tar.gz");
    std::ofstream(folder / "a.tar.gz") << 1;
    EXPECT_EQ(FileNames::FreePath(folder, L"a.tar.gz"), folder / "a (2).tar.gz");
    std::ofstream(folder / "a (2).tar.gz") << 2;
    EXPECT_EQ(FileNames::FreePath(folder, L"../a.tar.gz"), folder / "a (3).tar.gz");
    std::filesystem::create_directory(folder / "notes");
    EXPECT_EQ(FileNames::FreePath(folder, L"notes"), folder / "notes (2)");
}

TEST(FileNames, NamesForFramesAreCutAtWholeCharacters) {
    // The expected four bytes show that the limit of 5 keeps two whole two-byte characters rather
    // than half of a third.
    EXPECT_EQ(FileNames::GbkName(L"报告报告", 5), "\xB1\xA8\xB8\xE6");
    EXPECT_EQ(FileNames::GbkName(L"ab", 5), "ab");
}

// Up to 1024 sizes stay in bytes, then whole kilobytes up to 1048576, then megabytes with two
// decimals. 0x140000000 is 5368709120 bytes, which shows as 5120 MB.
TEST(FileSizes, SizesAreShownInBytesKilobytesOrMegabytes) {
    const struct {
        std::int64_t bytes;
        const wchar_t* shown;
    } cases[] = {
        {0, L"0byte"},
        {1024, L"1024byte"},
        {1025, L"1k"},
        {1048576, L"1024k"},
        {1048577, L"1.00M"},
        {0x140000000LL, L"5120.00M"},
    };
    for (const auto& c : cases) EXPECT_EQ(CFileDlg::SizeText(c.bytes), c.shown) << c.bytes;
}

// The bar counts 64-bit bytes without wrapping; an empty file shows an empty bar.
TEST(FileSizes, TheBarShowsTheShareOfBytesDone) {
    // The progress control is a child window, so a hidden popup parent is made first.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"p", WS_POPUP, RECT{0, 0, 300, 50}, nullptr, 0));
    CMyProgressCtrl bar;
    ASSERT_TRUE(bar.Create(L"msctls_progress32", L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 20}, &parent, 1));
    const struct {
        long long range;
        long long done;
        int steps;
    } cases[] = {
        {0x140000000LL, 0xA0000000LL, CMyProgressCtrl::STEPS / 2},
        {0x140000000LL, 0x140000000LL, CMyProgressCtrl::STEPS},
        {0, 0, 0},
        {100, 250, CMyProgressCtrl::STEPS},
        {100, -5, 0},
    };
    // 0xA0000000 is half of 0x140000000, and both are past 32 bits. A zero range shows no step,
    // and a position outside the range is held to 0 or STEPS.
    for (const auto& c : cases) {
        bar.SetRange64(c.range);
        bar.SetPos64(c.done);
        EXPECT_EQ(bar.GetPos(), c.steps) << c.range << " " << c.done;
    }
    parent.DestroyWindow();
}

}  // namespace
