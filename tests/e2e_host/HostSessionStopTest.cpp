// The real client, on a private X display against the local server, when the
// desktop session it runs in stops (logout, shutdown, reboot): the session
// manager sends SIGTERM and SIGHUP at once, and a user at its terminal may
// press Ctrl+C twice. Either is one request to end: every line the server
// passed the operator until it let him go is stored, or, when the file
// refuses it for good, counted among the dropped rows, and the exit status
// says whether the end lost any. And the updater kills a client that has not
// ended two seconds after its SIGTERM: killed while it waits for the server
// to let go, the client has logged how many rows it keeps.
#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "EventWait.h"
#include "ForeignWriter.h"
#include "MsgCodes.h"
#include "RunningClientTest.h"
#include "ServerAccounts.h"
#include "ServerFrames.h"
#include "StoredChatLines.h"
#include "TestFiles.h"
#include "VekClientApp.h"

namespace {

// Visitors who talk fast, each from a thread of its own: a line every
// `period`, up to `linesEach`, while the server has someone to pass them to.
class Flood {
public:
    Flood(VekServerProcess& server, int visitors, std::size_t linesEach, std::chrono::milliseconds period)
        : server_(server), linesEach_(linesEach), period_(period), lines_(static_cast<std::size_t>(visitors)) {}
    ~Flood() { Join(); }
    Flood(const Flood&) = delete;
    Flood& operator=(const Flood&) = delete;

    // Each visitor's first line, which opens his page; false when one did not pass.
    bool Greet() {
        for (std::size_t visitor = 0; visitor < lines_.size(); ++visitor) {
            if (!Say(visitor)) return false;
        }
        return true;
    }
    void Start() {
        for (std::size_t visitor = 0; visitor < lines_.size(); ++visitor) {
            senders_.emplace_back([this, visitor] { Talk(visitor); });
        }
    }
    std::size_t Passed() const { return passed_; }
    bool Over() const { return over_ == senders_.size(); }
    // Every line the server passed; once Over.
    std::vector<std::string> PassedLines() {
        Join();
        std::vector<std::string> all;
        for (const std::vector<std::string>& lines : lines_) all.insert(all.end(), lines.begin(), lines.end());
        return all;
    }

private:
    // The visitor's next line; false when the server had nobody to pass it to.
    bool Say(std::size_t visitor) {
        const std::string key = "VS" + std::to_string(visitor);
        const std::wstring name = L"访客" + std::to_wstring(visitor);
        const std::string line = key + "-" + std::to_string(lines_[visitor].size());
        const std::wstring wide(line.begin(), line.end());
        if (!server_.Inject(kOwnId, MSG_CHAT_WEB, VisitorLine(key.c_str(), name.c_str(), wide.c_str()))) return false;
        lines_[visitor].push_back(line);
        ++passed_;
        return true;
    }
    void Talk(std::size_t visitor) {
        while (lines_[visitor].size() < linesEach_ && Say(visitor)) std::this_thread::sleep_for(period_);
        ++over_;
    }
    void Join() {
        for (std::thread& sender : senders_) {
            if (sender.joinable()) sender.join();
        }
    }

    VekServerProcess& server_;
    const std::size_t linesEach_;
    const std::chrono::milliseconds period_;
    std::vector<std::vector<std::string>> lines_;
    std::vector<std::thread> senders_;
    std::atomic<std::size_t> passed_{0};
    std::atomic<std::size_t> over_{0};
};

// Whether the signal still waits to be delivered to the process.
bool Pending(qint64 pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("ShdPnd:", 0) != 0 && line.rfind("SigPnd:", 0) != 0) continue;
        if (std::stoull(line.substr(line.find(':') + 1), nullptr, 16) & (1ULL << (signal - 1))) return true;
    }
    return false;
}

class HostSessionStopTest;

struct StopCase {
    const char* name;
    void (HostSessionStopTest::*stop)();
    // Another program holds the operator's file until the client has ended.
    bool fileLockedForGood;
};

void PrintTo(const StopCase& stop, std::ostream* out) { *out << stop.name; }

class HostSessionStopTest : public RunningClientTest, public testing::WithParamInterface<StopCase> {
public:
    void StopTheSession() {
        Signal(SIGTERM);
        Signal(SIGHUP);
    }
    // A signal sent again before the first was delivered would be that one:
    // the second press comes as soon as the first was delivered.
    void PressCtrlCTwice() {
        Signal(SIGINT);
        ASSERT_TRUE(EventWait::Until([&] { return !Pending(client.Pid(), SIGINT); }, kWaitMs));
        Signal(SIGINT);
    }

protected:
    // Lines on their way at every moment when the session stops, few
    // enough for a busy machine.
    static constexpr int kVisitors = 4;
    static constexpr std::size_t kLinesEach = 75;
    static constexpr std::chrono::milliseconds kLinePeriod{10};
    static constexpr std::size_t kLinesBeforeTheStop = 50;
};

TEST_P(HostSessionStopTest, EveryLineTheServerPassedIsStoredOrCountedAsDropped) {
    ASSERT_NO_FATAL_FAILURE(StartClient(Form::Tabbed));
    std::optional<ForeignWriter> other;
    if (GetParam().fileLockedForGood) {
        // The rows the client keeps and drops are the visitors' lines alone.
        ASSERT_TRUE(LogonRowsIn()) << client.Output();
        other.emplace(Database());
        ASSERT_TRUE(other->Holds());
    }
    Flood flood(server, kVisitors, kLinesEach, kLinePeriod);
    ASSERT_TRUE(flood.Greet());
    ASSERT_TRUE(HandledAllSentBefore("pages open")) << client.Output();
    flood.Start();
    // The operator is in the middle of his conversations.
    ASSERT_TRUE(EventWait::Until([&] { return flood.Passed() >= kLinesBeforeTheStop; }, kWaitMs));
    ASSERT_TRUE(HandledAllSentBefore("in the middle")) << client.Output();
    ASSERT_NO_FATAL_FAILURE((this->*GetParam().stop)());
    const int status = client.WaitForExit();
    ASSERT_TRUE(EventWait::Until([&] { return flood.Over(); }, kWaitMs));
    std::vector<std::string> passed = flood.PassedLines();

    if (GetParam().fileLockedForGood) {
        EXPECT_EQ(status, VekClientApp::EXIT_ROWS_LOST) << client.Output();
        EXPECT_TRUE(StoredChatLines::In(Database()).empty());
        const std::string dropped = "Rows dropped when the database closed: " + std::to_string(passed.size());
        EXPECT_NE(TestFiles::Contents(Log()).find(dropped), std::string::npos) << dropped << "\n" << TestFiles::Contents(Log());
        return;
    }
    EXPECT_EQ(status, 0) << client.Output();
    std::vector<std::string> stored = StoredChatLines::In(Database());
    std::sort(passed.begin(), passed.end());
    std::sort(stored.begin(), stored.end());
    std::vector<std::string> lost;
    std::set_difference(passed.begin(), passed.end(), stored.begin(), stored.end(), std::back_inserter(lost));
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << passed.size() << " lines lost, the first " << lost.front();
    EXPECT_EQ(stored.size(), passed.size());
}

INSTANTIATE_TEST_SUITE_P(Stops, HostSessionStopTest,
                         testing::Values(StopCase{"SigtermAndSighupAtOnce", &HostSessionStopTest::StopTheSession, false},
                                         StopCase{"CtrlCTwice", &HostSessionStopTest::PressCtrlCTwice, false},
                                         StopCase{"SigtermAndSighupAtOnceFileLocked", &HostSessionStopTest::StopTheSession,
                                                  true}),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// A server that holds the link after the client's half-close keeps the end
// waiting as long as the client waits for it (two seconds); the updater's
// kill comes before that.
using HostHeldLinkTest = RunningClientTest;

TEST_F(HostHeldLinkTest, AnEndKilledWhileItWaitsForTheServerHasLoggedTheRowsItKeeps) {
    constexpr int kKillAfterMs = 1500;
    ASSERT_NO_FATAL_FAILURE(StartClient(Form::Tabbed));
    ASSERT_TRUE(LogonRowsIn()) << client.Output();
    ASSERT_TRUE(server.HoldLeavingLinks(10 * kKillAfterMs));
    ForeignWriter other(Database());
    ASSERT_TRUE(other.Holds());
    for (const wchar_t* line : {L"第一句", L"第二句", L"第三句"}) VisitorSays(line);
    ASSERT_TRUE(HandledAllSentBefore("lines kept")) << client.Output();

    Signal(SIGTERM);
    QElapsedTimer sinceTheSignal;
    sinceTheSignal.start();
    ASSERT_TRUE(EventWait::Until([&] { return !ListedOnline() && sinceTheSignal.elapsed() >= kKillAfterMs; }, kWaitMs));
    Signal(SIGKILL);
    EXPECT_EQ(client.WaitForExit(), -1) << "the client ended before it was killed";
    const std::string log = TestFiles::Contents(Log());
    EXPECT_NE(log.find("Rows kept as the client ends: 3"), std::string::npos) << log;
    EXPECT_TRUE(StoredChatLines::In(Database()).empty());
}

}  // namespace
