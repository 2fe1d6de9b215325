// Pending copies put in place with backups, and taken back on failure.
#include "PendingFiles.h"

#include <gtest/gtest.h>

#include "Gbk.h"
#include "RenameFailure.h"
#include "TestProgramFolder.h"
#include "UpdateFiles.h"

namespace fs = std::filesystem;
using UpdateFiles::Read;
using UpdateFiles::Write;

namespace {

class PendingFilesTest : public testing::Test {
protected:
    fs::path Folder() const { return TestProgramFolder::Path(); }
    // Backups mirror the file's path relative to the program folder under Temp.
    fs::path Backup(const fs::path& relative) const { return Folder() / "Temp" / relative; }
    // An absent log reads as empty, so a run that logs nothing compares equal to "".
    std::string Log() const {
        const fs::path log = Folder() / "VekUpdate.log";
        return fs::exists(log) ? Read(log) : "";
    }
};

// Only the copies named are put in place: another one on disk, such as a
// copy an earlier run left cut short, stays where it is.
TEST_F(PendingFilesTest, PutsEachNamedCopyInPlaceAndKeepsEachReplacedFile) {
    Write(Folder() / "a" / "x.dll", "old a");
    Write(Folder() / "b" / "x.dll", "old b");
    Write(Folder() / "c.dll", "old c");
    Write(Folder() / "a" / "x.dll.upg", "new a");
    Write(Folder() / "b" / "x.dll.upg", "new b");
    Write(Folder() / "new.dat.upg", "brand new");
    Write(Folder() / "c.dll.upg", "cut sh");
    // The backup folder must exist before ApplyPendingFiles moves old files into it.
    CreateBackupFolder();

    EXPECT_TRUE(ApplyPendingFiles(
        {Folder() / "a" / "x.dll.upg", Folder() / "b" / "x.dll.upg", Folder() / "new.dat.upg"}));
    EXPECT_EQ(Read(Folder() / "a" / "x.dll"), "new a");
    EXPECT_EQ(Read(Folder() / "b" / "x.dll"), "new b");
    EXPECT_EQ(Read(Folder() / "new.dat"), "brand new");
    EXPECT_EQ(Read(Backup("a/x.dll")), "old a");
    EXPECT_EQ(Read(Backup("b/x.dll")), "old b");
    // A file that did not exist before gets no backup.
    EXPECT_FALSE(fs::exists(Backup("new.dat")));
    EXPECT_FALSE(fs::exists(Folder() / "a" / "x.dll.upg"));
    EXPECT_EQ(Read(Folder() / "c.dll"), "old c");
    EXPECT_EQ(Read(Folder() / "c.dll.upg"), "cut sh");
    EXPECT_EQ(Log(), "");
}

// The copy is renamed into place rather than written, so its owner_exec bit carries over.
TEST_F(PendingFilesTest, AProgramStaysRunnableWhenItsCopyKeepsItsPermissions) {
    Write(Folder() / "VekClient", "old");
    fs::permissions(Folder() / "VekClient", fs::perms::owner_all);
    Write(Folder() / "VekClient.upg", "new");
    fs::permissions(Folder() / "VekClient.upg", fs::perms::owner_all);
    EXPECT_TRUE(ApplyPendingFiles({Folder() / "VekClient.upg"}));
    EXPECT_EQ(fs::status(Folder() / "VekClient").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
}

// The old file is moved aside first; then the rename of the pending copy fails. The old file must
// come back from Temp, leaving the pending copy for a later run and no backup behind.
TEST_F(PendingFilesTest, AFailureBetweenBackupAndRenameBringsTheFileBack) {
    Write(Folder() / "sub" / "x.dll", "old");
    Write(Folder() / "sub" / "x.dll.upg", "new");
    CreateBackupFolder();
    {
        // The failure lasts only for this block, so the reads below use the real rename.
        RenameFailure failure(Folder() / "sub" / "x.dll.upg");
        EXPECT_FALSE(ApplyPendingFiles({Folder() / "sub" / "x.dll.upg"}));
    }
    EXPECT_EQ(Read(Folder() / "sub" / "x.dll"), "old");
    EXPECT_EQ(Read(Folder() / "sub" / "x.dll.upg"), "new");
    EXPECT_FALSE(fs::exists(Backup("sub/x.dll")));
}

// Here moving the old file aside fails, so the pending copy is never renamed over it and the log
// records the failed move.
TEST_F(PendingFilesTest, AFileThatCannotBeMovedAsideIsNotOverwritten) {
    Write(Folder() / "x.dll", "old");
    Write(Folder() / "x.dll.upg", "new");
    CreateBackupFolder();
    {
        RenameFailure failure(Folder() / "x.dll");
        EXPECT_FALSE(ApplyPendingFiles({Folder() / "x.dll.upg"}));
    }
    EXPECT_EQ(Read(Folder() / "x.dll"), "old");
    EXPECT_EQ(Read(Folder() / "x.dll.upg"), "new");
    EXPECT_NE(Log().find(sys::Gbk::FromWide(L"移动文件")), std::string::npos) << Log();
}

// A backup folder that is a link out of the program folder takes nothing out.
TEST_F(PendingFilesTest, BackupsNeverLeaveTheProgramFolder) {
    const fs::path outside = Folder().string() + "-outside";
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, Folder() / "Temp");
    Write(Folder() / "x.dll", "old");
    Write(Folder() / "x.dll.upg", "new");
    EXPECT_FALSE(ApplyPendingFiles({Folder() / "x.dll.upg"}));
    EXPECT_EQ(Read(Folder() / "x.dll"), "old");
    EXPECT_TRUE(fs::is_empty(outside));
    fs::remove_all(outside);
}

// The folder is searched recursively, and only files whose names end in exactly .upg are removed;
// a directory named x.upgrade and a .upgx file stay.
TEST_F(PendingFilesTest, DeletesOnlyPendingCopies) {
    Write(Folder() / "a.dll", "installed");
    Write(Folder() / "a.dll.upg", "pending");
    Write(Folder() / "deep" / "er" / "b.bmp.upg", "pending");
    Write(Folder() / "x.upgrade" / "c.txt", "kept");
    Write(Folder() / "notes.upgx", "kept too");
    DeletePendingFiles(Folder());
    EXPECT_EQ(Read(Folder() / "a.dll"), "installed");
    EXPECT_FALSE(fs::exists(Folder() / "a.dll.upg"));
    EXPECT_FALSE(fs::exists(Folder() / "deep" / "er" / "b.bmp.upg"));
    EXPECT_EQ(Read(Folder() / "x.upgrade" / "c.txt"), "kept");
    EXPECT_EQ(Read(Folder() / "notes.upgx"), "kept too");
}

}  // namespace
