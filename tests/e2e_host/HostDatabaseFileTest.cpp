// The operator's database file, as the real client meets it on a process
// of its own against the local server: a file that cannot be written, or a
// disk that is full, already when the operator logs on; a file that a
// cleanup removes while a visitor talks. No line is lost: the client keeps
// them, tells the operator once, and stores them in the file at its path.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "common/CUserDatabase.h"
#include "EventWait.h"
#include "ImmutableFiles.h"
#include "main/LocalMessageStore.h"
#include "main/OperatorInfoFile.h"
#include "RunningClientTest.h"
#include "ServerAccounts.h"
#include "SmallDisk.h"
#include "StoredChatLines.h"

namespace host_database_file {
namespace {

const std::vector<std::string> kLines = {"第一句", "第二句", "第三句"};

class HostDatabaseFileTest : public RunningClientTest {
protected:
    void VisitorSays(const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            RunningClientTest::VisitorSays(QString::fromStdString(line).toStdWString().c_str());
    }
    // The operator's folder as a logon leaves it: settings and database.
    static void LogOnOnce() {
        ASSERT_TRUE(OperatorInfoFile(kOwnId).Prepare());
        ASSERT_TRUE(LocalMessageStore::OpenForOperator(kOwnId));
        CUserDatabase::Release();
    }
    // The box the client shows, once it is shown; it is then answered.
    void OperatorIsToldOnce() {
        std::uint32_t box = 0;
        ASSERT_TRUE(EventWait::Until([&] { return (box = x.FindWindow(client.Pid(), "Vekora")) != 0; }, kWaitMs))
            << client.Output();
        const OtherXClient::Size size = x.SizeOf(box);
        x.Click(box, size.width / 2, size.height - 22);
        ASSERT_TRUE(EventWait::Until([&] { return !x.IsShown(box); }, kWaitMs));
        ASSERT_TRUE(HandledAllSentBefore("box answered"));
        EXPECT_EQ(x.FindWindow(client.Pid(), "Vekora"), 0u);
    }
    // The client logs on to a file that refuses, and a visitor talks.
    void LinesAreKeptAndToldOnceWhileTheFileRefuses() {
        ASSERT_NO_FATAL_FAILURE(StartClient(Form::Tabbed, Boxes::Shown));
        VisitorSays(kLines);
        ASSERT_TRUE(HandledAllSentBefore("lines kept")) << client.Output();
        ASSERT_NO_FATAL_FAILURE(OperatorIsToldOnce());
        EXPECT_TRUE(StoredChatLines::In(Database()).empty());
    }
    void LinesAreStoredAndTheClientEndsClean(const std::vector<std::string>& lines) {
        EXPECT_TRUE(EventWait::Until([&] { return StoredChatLines::In(Database()).size() >= lines.size(); }, kWaitMs));
        EXPECT_EQ(StoredChatLines::In(Database()), lines);
        Signal(SIGTERM);
        EXPECT_EQ(client.WaitForExit(), 0) << client.Output();
        EXPECT_EQ(StoredChatLines::In(Database()), lines);
    }
};

// The file was made read-only (immutable) before the logon: SQLite would
// open it for reading without a word, and every line would be refused until
// the next start. (Nor may such a file keep the operator's folder from being
// made private, which hid the main window behind "Error code:0x0001".)
TEST_F(HostDatabaseFileTest, AFileThatCannotBeWrittenAtLogonTakesTheLinesOnceItCan) {
    ASSERT_NO_FATAL_FAILURE(LogOnOnce());
    ImmutableFiles unwritable({Database()});
    if (!unwritable.Held())
        GTEST_SKIP() << "chattr +i is refused here (it needs root and a file system that keeps the attribute)";
    ASSERT_NO_FATAL_FAILURE(LinesAreKeptAndToldOnceWhileTheFileRefuses());
    unwritable.Lift();
    LinesAreStoredAndTheClientEndsClean(kLines);
}

// The disk was full when the operator logged on: the database could not be
// opened, and every line of the session was lost.
TEST_F(HostDatabaseFileTest, ADiskFullAtLogonTakesTheLinesOnceSpaceIsFreed) {
    SmallDisk disk(Database().parent_path());
    if (!disk.Held()) GTEST_SKIP() << "mounting a small file system is refused here (it needs root)";
    ASSERT_NO_FATAL_FAILURE(LogOnOnce());
    disk.Fill();
    ASSERT_NO_FATAL_FAILURE(LinesAreKeptAndToldOnceWhileTheFileRefuses());
    disk.Free();
    LinesAreStoredAndTheClientEndsClean(kLines);
}

// A cleanup removes the file while a visitor talks: the lines went into the
// removed file, unseen, and the next start found an empty one.
TEST_F(HostDatabaseFileTest, AFileRemovedWhileLinesComeIsMadeAnewWithThem) {
    ASSERT_NO_FATAL_FAILURE(StartClient(Form::Tabbed, Boxes::Shown));
    VisitorSays({"之前"});
    ASSERT_TRUE(EventWait::Until([] { return StoredChatLines::In(Database()).size() == 1; }, kWaitMs));
    std::filesystem::remove(Database());
    VisitorSays(kLines);
    ASSERT_TRUE(HandledAllSentBefore("lines after the removal")) << client.Output();
    ASSERT_NO_FATAL_FAILURE(OperatorIsToldOnce());
    LinesAreStoredAndTheClientEndsClean(kLines);
}

}  // namespace
}  // namespace host_database_file
