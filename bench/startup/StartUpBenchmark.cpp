// The client's start after an accepted logon, against the local server
// (tools/vekserver) over loopback with 1,000 colleagues: from the logon reply
// and the groups waiting on the link to the tabbed main window shown with its
// operator tree. The steps are the host program's: register the page bridge,
// make the window (its panes start the browser engine), pump the link as the
// window's receive timer does (the logon reply, then the groups, which build
// the tree), then let the event loop show it. The timer's first tick is left
// out: it comes up to its period after the window is made.
// The program folder is an installed client's (skin, texts, client ini with
// the local server's pages). The browser engine starts once per process, so
// each run of the program measures one cold start.
// The last line gives the total and its split.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "BenchApplication.h"
#include "CMsgProc.h"
#include "CTreeCtrl.h"
#include "DeskSession.h"
#include "main/VekDeskDlg.h"
#include "MsgCodes.h"
#include "RatioReporter.h"

namespace {

constexpr int kColleagues = 1000;

using Clock = std::chrono::steady_clock;

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// When the pump reached the logon reply and the groups.
struct FrameTimes {
    Clock::time_point logonReply, userGroups;
    void Watch() {
        CMsgProc::Instance()->SetFrameObserver([this](const char* frame, int) {
            const auto code = static_cast<short>(static_cast<unsigned char>(frame[3]) |
                                                 (static_cast<unsigned char>(frame[4]) << 8));
            if (code == MSG_LOGON) logonReply = Clock::now();
            if (code == MSG_USER_GROUP) userGroups = Clock::now();
        });
    }
};

UINT TreeItems(VekDeskDlg& window) {
    return static_cast<CTreeCtrl*>(window.GetDlgItem(CMainWindowDlg::IDC_TREE))->GetCount();
}

void StartUp(benchmark::State& state) {
    for (auto _ : state) {
        DeskSession session(kColleagues - 4);  // besides the operator's four built-in colleagues
        if (!session.Ready()) {
            state.SkipWithError("the local server, the client's files or the logon failed");
            break;
        }
        FrameTimes frames;
        frames.Watch();

        const Clock::time_point start = Clock::now();
        VekDeskDlg& window = session.OpenWindow();
        const Clock::time_point made = Clock::now();
        session.Pump();
        const Clock::time_point pumped = Clock::now();
        BenchApplication::RunPendingEvents();
        const Clock::time_point shown = Clock::now();

        if (TreeItems(window) < kColleagues) state.SkipWithError("the tree did not fill");
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        state.counters["total_ms"] = MillisecondsBetween(start, shown);
        state.counters["window_ms"] = MillisecondsBetween(start, made);
        state.counters["reply_ms"] = MillisecondsBetween(frames.logonReply, frames.userGroups);
        state.counters["tree_ms"] = MillisecondsBetween(frames.userGroups, pumped);
        state.counters["shown_ms"] = MillisecondsBetween(pumped, shown);
    }
}

BENCHMARK(StartUp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchApplication::RunBenchmarks(argc, argv, [](const RatioReporter& reporter) {
        const auto split = [&reporter](const char* counter) { return reporter.Counter("StartUp", counter); };
        std::printf("startup: %d colleagues, logon reply to window shown with its tree %.0f ms: reply %.1f ms, tree %.1f ms, "
                    "window and panes (browser engine start) %.1f ms, first paint %.1f ms\n",
                    kColleagues, split("total_ms"), split("reply_ms"), split("tree_ms"), split("window_ms"),
                    split("shown_ms"));
    });
}
