#include "Process.h"
#include "TestProgramFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

using sys::Process;
namespace fs = std::filesystem;

namespace {

bool Contains(const std::vector<pid_t>& pids, pid_t pid) { return std::find(pids.begin(), pids.end(), pid) != pids.end(); }

TEST(Process, StartsFindsAndEndsAChild) {
    const fs::path folder = TestProgramFolder::Path();
    pid_t pid = Process::Start("/bin/sleep", {"300"}, folder);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(Process::IsAlive(pid));
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(pid) + "/cwd"), fs::canonical(folder));

    EXPECT_TRUE(Contains(Process::FindByName("sleep"), pid));
    EXPECT_TRUE(Contains(Process::FindByName("SLEEP"), pid));
    EXPECT_TRUE(Contains(Process::FindByName("sleep.exe"), pid));
    EXPECT_TRUE(Process::IsRunning("Sleep.EXE"));
    EXPECT_FALSE(Contains(Process::FindByName("slee"), pid));

    EXPECT_TRUE(Process::End(pid));
    EXPECT_FALSE(Process::IsAlive(pid));
    EXPECT_FALSE(Contains(Process::FindByName("sleep"), pid));
    EXPECT_TRUE(Process::End(pid));  // already gone
}

TEST(Process, StartTriesTheNameWithoutExe) {
    pid_t pid = Process::Start("/bin/sleep.exe", {"300"});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(Contains(Process::FindByName("sleep.exe"), pid));
    EXPECT_TRUE(Process::End(pid));
}

TEST(Process, StartOfAMissingProgramFails) {
    EXPECT_EQ(Process::Start(TestProgramFolder::Path() / "NoSuchProgram.exe", {}), -1);
}

TEST(Process, FindsItself) {
    const std::string self = fs::read_symlink("/proc/self/exe").filename().string();
    EXPECT_TRUE(Contains(Process::FindByName(self), getpid()));
    EXPECT_TRUE(Process::FindByName("no-such-program-anywhere").empty());
}

// Finding by path tells apart two programs of the same name in different folders.
TEST(Process, FindsByThePathOfItsProgram) {
    const fs::path folder = TestProgramFolder::Path();
    const fs::path copy = folder / "sleep";
    fs::copy_file("/bin/sleep", copy);
    fs::permissions(copy, fs::perms::owner_all);
    fs::create_directory(folder / "other");
    fs::copy_file("/bin/sleep", folder / "other" / "sleep");
    fs::permissions(folder / "other" / "sleep", fs::perms::owner_all);
    const pid_t pid = Process::Start(copy, {"300"}, folder);
    ASSERT_GT(pid, 0);

    EXPECT_EQ(Process::FindByPath(copy), std::vector<pid_t>{pid});
    EXPECT_EQ(Process::FindByPath(folder / "sleep.exe"), std::vector<pid_t>{pid});
    EXPECT_EQ(Process::FindByPath(folder / "other" / ".." / "sleep"), std::vector<pid_t>{pid});
    EXPECT_TRUE(Process::FindByPath(folder / "other" / "sleep").empty());
    EXPECT_FALSE(Contains(Process::FindByPath("/bin/sleep"), pid));
    EXPECT_TRUE(Process::FindByPath(folder / "missing").empty());

    // An update replaces the file under the running program.
    fs::remove(copy);
    fs::copy_file("/bin/sleep", copy);
    EXPECT_EQ(Process::FindByPath(copy), std::vector<pid_t>{pid});

    EXPECT_TRUE(Process::End(pid));
    EXPECT_TRUE(Process::FindByPath(copy).empty());
}

TEST(Process, NameMatching) {
    const struct {
        const char* file;
        const char* wanted;
        bool match;
    } cases[] = {
        {"VekClient", "VekClient.exe", true}, {"vekclient.EXE", "VekClient", true}, {"VekClient.exe", "VEKCLIENT.EXE", true},
        {"VekClient2", "VekClient", false},   {"VekClient", "VekClient2.exe", false}, {"", "x", false},
        {".exe", ".EXE", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " / " + c.wanted);
        EXPECT_EQ(Process::NameMatches(c.file, c.wanted), c.match);
    }
}

}  // namespace
