// Started under nohup as a job of a shell whose terminal then closes, the
// client stays logged on, and so do its browser pages: the hang-up the shell
// sends the job's process group reaches none of the browser engine's
// processes, a page loaded after it still runs and reaches the bridge, and
// the engine's processes still end with the client, however it ends.
#include <QStringList>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "EventWait.h"
#include "MsgCodes.h"
#include "Process.h"
#include "RunningClientTest.h"
#include "ServerAccounts.h"
#include "TestProgramFolder.h"
#include "XvfbMain.h"

namespace {

// A server page that tells the bridge it ran: its name (the query's "page")
// goes out as the chat id of an InterruptDialog call, which the client sends
// on to the server.
constexpr const char* kPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>hang-up</title>
<script src="qrc:///qtwebchannel/qwebchannel.js"></script>
<script>
new QWebChannel(qt.webChannelTransport, function (channel) {
  var page = new URLSearchParams(location.search).get("page");
  channel.objects.Comm.call("InterruptDialog", ["VKEY-HUP", "1001", "1002", page, "7"], function () {});
});
</script></head><body></body></html>
)";

std::optional<pid_t> ParentOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(file, stat);
    // The command's name, in parentheses, may hold anything; the state and the parent follow it.
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    std::istringstream rest(stat.substr(nameEnd + 1));
    char state = 0;
    pid_t parent = 0;
    if (!(rest >> state >> parent)) return std::nullopt;
    return parent;
}

bool StartedBy(pid_t pid, pid_t ancestor) {
    for (std::optional<pid_t> parent = ParentOf(pid); parent && *parent > 1; parent = ParentOf(*parent))
        if (*parent == ancestor) return true;
    return false;
}

// The browser engine's live processes that `client` started, itself or through them.
std::vector<pid_t> EngineProcessesOf(pid_t client) {
    std::vector<pid_t> engine = sys::Process::FindByName("QtWebEngineProcess");
    std::erase_if(engine, [client](pid_t pid) { return !StartedBy(pid, client); });
    return engine;
}

bool AnyAlive(const std::vector<pid_t>& processes) {
    return std::any_of(processes.begin(), processes.end(), sys::Process::IsAlive);
}

bool AllAlive(const std::vector<pid_t>& processes) {
    return std::all_of(processes.begin(), processes.end(), sys::Process::IsAlive);
}

// The parameter is the signal that ends the client.
class HostBrowserHangUpTest : public RunningClientTest, public testing::WithParamInterface<int> {
protected:
    // The local server serves the page, which the client ini names as the
    // knowledge page of the conversations and as a visitor's information page.
    void SetUp() override {
        SKIP_WITHOUT_XVFB();
        const std::filesystem::path site = TestProgramFolder::Path() / "site";
        std::filesystem::create_directories(site);
        std::ofstream(site / "hangup.html") << kPage;
        ASSERT_TRUE(server.Start({"--no-demo", "--www", QString::fromStdString(site.string())}));
        const std::string page = "http://127.0.0.1:" + std::to_string(server.HttpPort()) + "/hangup.html?page=";
        std::ofstream(TestProgramFolder::Path() / "VekClient.ini")
            << "[Web]\r\nKnowUrl=" << page << "knowledge\r\nVisitorInfoUrl=" << page << "info\r\n";
    }

    // The shell's hang-up as its terminal closes, to the job's process group.
    void HangUpTheJob() {
        ASSERT_GT(client.Pid(), 0) << "the client has ended";
        ASSERT_EQ(::kill(-static_cast<pid_t>(client.Pid()), SIGHUP), 0);
    }

    // Whether the page of that name ran and reached the bridge.
    bool PageRan(const std::string& name) {
        return EventWait::Until(
            [&] {
                for (const VekServerProcess::Frame& frame : server.Received(kOwnId))
                    if (frame.code == MSG_INTERRUPT_DIALOG) interrupts_ += frame.payload + '\n';
                return interrupts_.find('\x02' + name + '\n') != std::string::npos;
            },
            kWaitMs);
    }

private:
    std::string interrupts_;
};

TEST_P(HostBrowserHangUpTest, TheBrowserPagesOutliveAHangUpAndEndWithTheClient) {
    client.IgnoreAtStart(SIGHUP);
    client.AsAJob();
    ASSERT_NO_FATAL_FAILURE(StartClient(Form::Tabbed));
    ASSERT_TRUE(PageRan("knowledge")) << client.Output();
    const pid_t pid = static_cast<pid_t>(client.Pid());
    const std::vector<pid_t> before = EngineProcessesOf(pid);
    ASSERT_FALSE(before.empty());

    ASSERT_NO_FATAL_FAILURE(HangUpTheJob());
    ASSERT_TRUE(HandledAllSentBefore("after the hang-up")) << client.Output();
    // A visitor's line opens a chat page, whose information page loads now.
    VisitorSays(L"在吗？");
    EXPECT_TRUE(PageRan("info")) << client.Output();
    EXPECT_TRUE(AllAlive(before));

    const std::vector<pid_t> engine = EngineProcessesOf(pid);
    ASSERT_NO_FATAL_FAILURE(Signal(GetParam()));
    EXPECT_TRUE(EventWait::Until([&] { return !client.Running(); }, kWaitMs));
    EXPECT_TRUE(EventWait::Until([&] { return !AnyAlive(engine); }, kWaitMs));
}

INSTANTIATE_TEST_SUITE_P(Ends, HostBrowserHangUpTest, testing::Values(SIGTERM, SIGKILL),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGKILL ? "Killed" : "Terminated");
                         });

}  // namespace
