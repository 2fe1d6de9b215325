// The operator's database file refusing the real client's writes, as a
// process on a private X display against the local server: a file that
// cannot be written while a visitor talks, and an end killed while it waits
// for another program's lock, as the updater kills a client that does not
// end within two seconds.
#include <gtest/gtest.h>

#include <sys/syscall.h>

#include <csignal>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "EventWait.h"
#include "ForeignQuery.h"
#include "ForeignWriter.h"
#include "ImmutableFiles.h"
#include "RunningClientTest.h"
#include "StoredChatLines.h"
#include "TestFiles.h"

namespace {

const std::vector<std::string> kLines = {"第一句", "第二句", "第三句"};

// The local time to the second, as the chat log keeps it.
std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The process's main thread sleeps in the kernel, as SQLite's busy handler
// does while it waits for another program's lock; the event loop waits in
// poll instead.
bool MainThreadSleeps(qint64 pid) {
    std::ifstream call("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/syscall");
    long number = -1;
    if (!(call >> number)) return false;
#ifdef SYS_nanosleep
    if (number == SYS_nanosleep) return true;
#endif
    return number == SYS_clock_nanosleep;
}

class HostDatabaseTest : public RunningClientTest {
protected:
    void VisitorSaysTheLines() {
        for (const std::string& line : kLines) VisitorSays(QString::fromStdString(line).toStdWString().c_str());
    }
    std::uint32_t ShownBox() { return x.FindWindow(client.Pid(), "Vekora"); }
    // The box's one button, centred 35 pixels above its bottom.
    void PressOk(std::uint32_t box) {
        const OtherXClient::Size size = x.SizeOf(box);
        x.Click(box, size.width / 2, size.height - 22);
    }
};

// Lines the file cannot take are kept and the operator is told once, with
// one box, while they come; once the file can be written the client stores
// them by itself, once, in order, with the times they came.
TEST_F(HostDatabaseTest, LinesAFileThatCannotBeWrittenRefusesAreToldOnceAndStoredOnceItCan) {
    ASSERT_NO_FATAL_FAILURE(StartClient(Form::Tabbed, Boxes::Shown));
    // Not its -shm: SQLite maps that file, and writing a page of a map the
    // file refuses kills the process (SIGBUS), as it would any program's.
    ImmutableFiles unwritable({Database(), Database().string() + "-wal"});
    if (!unwritable.Held())
        GTEST_SKIP() << "chattr +i is refused here (it needs root and a file system that keeps the attribute)";
    const std::string firstCame = Now();
    VisitorSaysTheLines();
    ASSERT_TRUE(HandledAllSentBefore("lines refused")) << client.Output();
    const std::string lastCame = Now();
    EXPECT_TRUE(StoredChatLines::In(Database()).empty());

    std::uint32_t box = 0;
    ASSERT_TRUE(EventWait::Until([&] { return (box = ShownBox()) != 0; }, kWaitMs));
    PressOk(box);
    ASSERT_TRUE(EventWait::Until([&] { return !x.IsShown(box); }, kWaitMs));
    ASSERT_TRUE(HandledAllSentBefore("box closed"));
    EXPECT_EQ(ShownBox(), 0u);

    // Written in a later second than the last line came, so a time of
    // writing would show.
    ASSERT_TRUE(EventWait::Until([&] { return Now() > lastCame; }, kWaitMs));
    unwritable.Lift();
    EXPECT_TRUE(EventWait::Until([&] { return StoredChatLines::In(Database()).size() >= kLines.size(); }, kWaitMs));
    EXPECT_EQ(StoredChatLines::In(Database()), kLines);
    for (const std::string& time : ForeignQuery::FirstColumn(Database(), "SELECT [Time] FROM Chat ORDER BY rowid")) {
        EXPECT_GE(time, firstCame);
        EXPECT_LE(time, lastCame);
    }
    EXPECT_EQ(TestFiles::Occurrences(Log(), "disk I/O error"), 1u) << TestFiles::Contents(Log());
    EXPECT_EQ(ShownBox(), 0u);
    Signal(SIGTERM);
    EXPECT_EQ(client.WaitForExit(), 0) << client.Output();
}

// Killed while the end waits for another program's lock, the client has
// already logged how many lines it kept.
TEST_F(HostDatabaseTest, AnEndKilledWhileItWaitsForTheLockHasLoggedTheRowsItKept) {
    ASSERT_NO_FATAL_FAILURE(StartClient(Form::Tabbed));
    ASSERT_TRUE(LogonRowsIn()) << client.Output();
    ForeignWriter other(Database());
    ASSERT_TRUE(other.Holds());
    VisitorSaysTheLines();
    ASSERT_TRUE(HandledAllSentBefore("lines kept")) << client.Output();
    Signal(SIGTERM);
    ASSERT_TRUE(EventWait::Until([&] { return MainThreadSleeps(client.Pid()); }, kWaitMs)) << client.Output();
    Signal(SIGKILL);
    EXPECT_EQ(client.WaitForExit(), -1);
    const std::string log = TestFiles::Contents(Log());
    EXPECT_NE(log.find("Rows kept when the database closes: 3"), std::string::npos) << log;
    EXPECT_TRUE(StoredChatLines::In(Database()).empty());
}

}  // namespace
