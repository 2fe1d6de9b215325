// The client's start after an accepted logon, against the local server
// (tools/vekserver) over loopback: from the logon reply and the groups
// waiting on the link to the tabbed main window shown with its operator tree,
// with 500 and with 5,000 colleagues, so that the growth with the company
// shows as a ratio. The steps are the host program's: register the page
// bridge, make the window (its panes start the browser engine), pump the link
// as the window's receive timer does (the logon reply, then the groups, which
// build the tree), then let the event loop show it. The timer's first tick is
// left out: it comes up to its period after the window is made.
// The program folder is an installed client's (skin, texts, client ini with
// the local server's pages). The browser engine starts once per process: a
// first start with 500 colleagues takes it (and makes the operator's folder
// and database), so the two sizes compare warm starts, and the engine's cold
// start is the first window's extra time.
// The last line gives each part at both sizes and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "BenchApplication.h"
#include "CMsgProc.h"
#include "CTreeCtrl.h"
#include "DeskSession.h"
#include "main/VekDeskDlg.h"
#include "MsgCodes.h"
#include "RatioReporter.h"

namespace {

constexpr int kSmallCompany = 500;
constexpr int kLargeCompany = 5000;
// The operator's four built-in colleagues come on top of the server's added ones.
constexpr int kBuiltInColleagues = 4;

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

void MeasureStartUp(benchmark::State& state, int colleagues) {
    for (auto _ : state) {
        DeskSession session(colleagues - kBuiltInColleagues);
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

        if (TreeItems(window) < static_cast<UINT>(colleagues)) state.SkipWithError("the tree did not fill");
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        state.counters["total_ms"] = MillisecondsBetween(start, shown);
        state.counters["window_ms"] = MillisecondsBetween(start, made);
        state.counters["reply_ms"] = MillisecondsBetween(frames.logonReply, frames.userGroups);
        state.counters["tree_ms"] = MillisecondsBetween(frames.userGroups, pumped);
        state.counters["shown_ms"] = MillisecondsBetween(pumped, shown);
    }
}

void ColdStartUp(benchmark::State& state) { MeasureStartUp(state, kSmallCompany); }

void StartUp(benchmark::State& state) { MeasureStartUp(state, static_cast<int>(state.range(0))); }

// Registered first, so it runs first.
BENCHMARK(ColdStartUp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StartUp)->Arg(kSmallCompany)->Arg(kLargeCompany)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// "name small | large ms (ratio)" for one part of the start.
std::string SideBySide(const RatioReporter& reporter, const char* name, const char* counter) {
    const double small = reporter.Counter("StartUp/" + std::to_string(kSmallCompany), counter);
    const double large = reporter.Counter("StartUp/" + std::to_string(kLargeCompany), counter);
    char text[128];
    std::snprintf(text, sizeof text, "%s %.1f | %.1f ms (%.1f)", name, small, large, small > 0 ? large / small : 0.0);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    return BenchApplication::RunBenchmarks(argc, argv, [](const RatioReporter& reporter) {
        const double coldExtra = reporter.Counter("ColdStartUp", "window_ms") -
                                 reporter.Counter("StartUp/" + std::to_string(kSmallCompany), "window_ms");
        std::printf("startup, %d | %d colleagues (ratio), logon reply to window shown with its tree: %s; %s; %s; %s; "
                    "%s; the browser engine's cold start adds %.0f ms to the first window\n",
                    kSmallCompany, kLargeCompany, SideBySide(reporter, "total", "total_ms").c_str(),
                    SideBySide(reporter, "reply handling", "reply_ms").c_str(),
                    SideBySide(reporter, "tree", "tree_ms").c_str(),
                    SideBySide(reporter, "window and panes", "window_ms").c_str(),
                    SideBySide(reporter, "first paint", "shown_ms").c_str(), coldExtra);
    });
}
