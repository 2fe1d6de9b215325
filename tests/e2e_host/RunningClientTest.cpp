#include "RunningClientTest.h"

#include <algorithm>
#include <csignal>
#include <set>
#include <vector>

#include "CUtility.h"
#include "EventWait.h"
#include "MsgCodes.h"
#include "ServerAccounts.h"
#include "ServerFrames.h"
#include "TestProgramFolder.h"
#include "VekClientApp.h"
#include "XvfbMain.h"

namespace {

constexpr const char* kVisitorKey = "V61";
const wchar_t* const kVisitorName = L"1_访客";
constexpr std::int16_t kMarkerCode = 0x7E61;

}  // namespace

void PrintTo(Form form, std::ostream* out) { *out << (form == Form::Tabbed ? "Tabbed" : "Classic"); }

void RunningClientTest::SetUp() {
    SKIP_WITHOUT_XVFB();
    ASSERT_TRUE(server.Start());
}

void RunningClientTest::StartClient(Form form, Boxes boxes) {
    if (form == Form::Classic) {
        const std::string setting = VekClientApp::FormSettingFile(kOwnId);
        CUtility::Instance()->WriteIniInt("MainWindow", "Classic", 1, setting.c_str());
    }
    QStringList arguments{"--port", QString::number(server.TcpPort()), "--user", QString::number(kOwnId)};
    if (boxes == Boxes::Answered) arguments << "--answer-boxes";
    // On X11 the browser engine's leaks come from code without frame pointers: the fast unwinder cannot
    // follow them to the library the suppressions name, and the slow one makes the program crawl.
    client.SetEnvironment("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") + ":detect_leaks=0");
    ASSERT_TRUE(client.Start(arguments, "1234"));
    ASSERT_TRUE(client.WaitForLine("state text: Vek 1001(在线)")) << client.Output();
    // By then the logon reply has opened the database and made its tables.
    ASSERT_TRUE(HandledAllSentBefore("logged on"));
}

bool RunningClientTest::HandledAllSentBefore(const std::string& mark) {
    return server.Inject(kOwnId, kMarkerCode, mark) && client.WaitForLine("frame 0x7E61 " + mark, kWaitMs);
}

// The server answers a request as it records it.
bool RunningClientTest::LogonRowsIn() {
    std::set<std::int16_t> asked;
    const bool answered = EventWait::Until([&] {
        for (const VekServerProcess::Frame& frame : server.Received(kOwnId)) asked.insert(frame.code);
        return asked.count(MSG_GET_LEAVE_WORD) > 0 && asked.count(MSG_GET_BULLETIN) > 0;
    }, kWaitMs);
    return answered && HandledAllSentBefore("logon rows in");
}

std::filesystem::path RunningClientTest::Database() {
    return TestProgramFolder::Path() / std::to_string(kOwnId) / "userdata.dat";
}

std::filesystem::path RunningClientTest::Log() { return TestProgramFolder::Path() / "log.txt"; }

void RunningClientTest::VisitorSays(const wchar_t* line) { ASSERT_TRUE(VisitorLinePassed(line)); }

bool RunningClientTest::VisitorLinePassed(const std::wstring& line) {
    return server.Inject(kOwnId, MSG_CHAT_WEB, VisitorLine(kVisitorKey, kVisitorName, line.c_str()));
}

// A client that has ended has no id: kill(0) would reach the test's own process group.
void RunningClientTest::Signal(int signal) {
    ASSERT_GT(client.Pid(), 0) << "the client has ended";
    ASSERT_EQ(::kill(static_cast<pid_t>(client.Pid()), signal), 0);
}

std::uint32_t RunningClientTest::MainWindow() {
    std::uint32_t window = 0;
    EventWait::Until([&] { return (window = x.FindWindow(client.Pid(), "Vek")) != 0; }, kWaitMs);
    return window;
}

bool RunningClientTest::ListedOnline() {
    const std::vector<int> online = server.Online();
    return std::find(online.begin(), online.end(), kOwnId) != online.end();
}
