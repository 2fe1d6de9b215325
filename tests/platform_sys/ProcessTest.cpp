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
