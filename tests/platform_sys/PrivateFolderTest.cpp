#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "PrivateFolder.h"
#include "TestProgramFolder.h"

namespace {

namespace fs = std::filesystem;

bool SetImmutable(const fs::path& path, bool immutable) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) ::close(fd);
    return done;
}

fs::perms Permissions(const fs::path& path) { return fs::status(path).permissions() & fs::perms::mask; }

// A file that keeps its permissions (here an immutable one) leaves the
// folder private and the other files tightened: the operator's settings and
// database stay usable.
TEST(PrivateFolderTest, AFileThatKeepsItsPermissionsLeavesTheFolderPrivate) {
    const fs::path folder = TestProgramFolder::Path() / "1001";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::all);
    for (const char* name : {"userdata.dat", "info.ini"}) {
        std::ofstream(folder / name) << "x";
        fs::permissions(folder / name, fs::perms::all);
    }
    if (!SetImmutable(folder / "userdata.dat", true)) GTEST_SKIP() << "chattr +i is refused here";
    const bool secured = sys::PrivateFolder::Secure(folder);
    SetImmutable(folder / "userdata.dat", false);
    EXPECT_TRUE(secured);
    EXPECT_EQ(Permissions(folder), fs::perms::owner_all);
    EXPECT_EQ(Permissions(folder / "info.ini"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Permissions(folder / "userdata.dat"), fs::perms::all);
}

}  // namespace
