// Server frames through the client's own path: the link's queue (CData), the
// pump (CMsgProc) and the tabbed main window's dispatch, logged on to the
// local server with 200 colleagues, its operator tree built, chat requests
// accepted at once (the default) over the live link. The frames come in a
// mix a busy operator sees: per 50, 25 chat lines (20 from visitors, 5 from
// colleagues), 12 typing notices, 12 colleagues' state changes (online,
// offline and busy in turn, so tree items move) and one chat request. Chat
// lines reach stand-in chat windows; typing notices belong to real chat
// windows, so with none registered the main window is offered them and
// declines. Against it, a bare loop parses the same frames and switches on
// their code. What the frames leave for the event loop (paints, posted
// messages) runs outside the timing.
// The last line gives the frames per second through the main window, its
// time per frame against the bare loop's, and the share of that time each kind
// of frame takes (measured after the timed batches, a frame pumped at a time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "BenchApplication.h"
#include "CData.h"
#include "CFrameReader.h"
#include "CFrameWriter.h"
#include "conversations/CIntegratedDlg.h"
#include "DeskSession.h"
#include "main/VekDeskDlg.h"
#include "MsgCodes.h"
#include "RatioReporter.h"
#include "TestChatPane.h"

namespace {

constexpr int kOwnId = 1001;
constexpr int kColleagues = 200;
constexpr int kTalkingVisitors = 20;
constexpr int kWaitingVisitors = 10;
constexpr std::size_t kFramesPerBatch = 1000;

enum class Kind { VisitorLine, ColleagueLine, VisitorTyping, ColleagueTyping, StateChange, ChatRequest };
constexpr std::size_t kKinds = 6;
constexpr std::array<const char*, kKinds> kKindNames = {"visitor lines", "colleague lines", "visitor typing",
                                                        "colleague typing", "state changes", "chat requests"};
constexpr int kShareBatches = 10;

struct Share {
    Kind kind;
    int count;
};
constexpr Share kCycle[] = {{Kind::VisitorLine, 20},   {Kind::ColleagueLine, 5}, {Kind::VisitorTyping, 8},
                            {Kind::ColleagueTyping, 4}, {Kind::StateChange, 12},  {Kind::ChatRequest, 1}};

int ColleagueId(int index) { return kOwnId + 1 + index % kColleagues; }

std::string VisitorKey(const char* prefix, int index) { return prefix + std::to_string(100000 + index); }

// Link bytes, code, payload: a frame as the link queues it.
std::string Frame(short code, const CFrameWriter& payload) {
    std::string frame(3, '\0');
    frame.push_back(static_cast<char>(code & 0xFF));
    frame.push_back(static_cast<char>((code >> 8) & 0xFF));
    return frame.append(payload.Payload(), static_cast<std::size_t>(payload.Length()));
}

// Site number, an unread int32, the key: how every visitor frame starts.
void AppendVisitorHead(CFrameWriter& payload, const std::string& key) {
    payload.AppendInt32(7);
    payload.AppendInt32(0);
    payload.AppendKey(key);
}

std::string VisitorLine(int n) {
    const std::string key = VisitorKey("talking-", n % kTalkingVisitors);
    CFrameWriter payload(CFrameWriter::MAX_CAPACITY);
    AppendVisitorHead(payload, key);
    payload.AppendBytes("1");
    payload.AppendBytes("12:00:00\nIs the blue one still in stock? " + std::to_string(n) +
                        "\x02" "Visitor\x02" "search\x02" + key + "\x02" "/shop/item.html");
    return Frame(MSG_CHAT_WEB, payload);
}

// A colleague's frames come relayed: the sender's id, then what the sender sent.
CFrameWriter FromColleague(int n) {
    CFrameWriter payload(CFrameWriter::MAX_CAPACITY);
    payload.AppendInt32(ColleagueId(n % 10));
    payload.AppendInt32(kOwnId);
    return payload;
}

std::string ColleagueLine(int n) {
    CFrameWriter payload = FromColleague(n);
    payload.AppendBytes("12:00:00\nCan you take the visitor from Hangzhou? " + std::to_string(n));
    return Frame(MSG_CHAT_USER, payload);
}

std::string VisitorTyping(int n) {
    CFrameWriter payload(CFrameWriter::MAX_CAPACITY);
    payload.AppendInt32(7);
    payload.AppendInt32(0);
    payload.AppendBytes(n % 2 ? "1" : "0");
    payload.AppendKey(VisitorKey("talking-", n % kTalkingVisitors));
    return Frame(MSG_INPUT_STATE_WEB, payload);
}

std::string ColleagueTyping(int n) {
    CFrameWriter payload = FromColleague(n);
    payload.AppendBytes(n % 2 ? "1" : "0");
    return Frame(MSG_INPUT_STATE_USER, payload);
}

// Colleagues a prime apart, so the changes spread over every group.
std::string StateChange(int n) {
    CFrameWriter payload(CFrameWriter::MAX_CAPACITY);
    payload.AppendInt32(ColleagueId(n * 7919));
    payload.AppendBytes(std::to_string(n % 3));
    return Frame(MSG_CHANGE_STATE, payload);
}

std::string ChatRequest(int n) {
    const std::string key = VisitorKey("waiting-", n % kWaitingVisitors);
    CFrameWriter payload(CFrameWriter::MAX_CAPACITY);
    AppendVisitorHead(payload, key);
    payload.AppendKey(key + "-2");
    payload.AppendBytes("/shop/item.html\x02" "Visitor\x02" "search");
    return Frame(MSG_CHAT_REQ, payload);
}

std::string FrameOf(Kind kind, int n) {
    switch (kind) {
        case Kind::VisitorLine: return VisitorLine(n);
        case Kind::ColleagueLine: return ColleagueLine(n);
        case Kind::VisitorTyping: return VisitorTyping(n);
        case Kind::ColleagueTyping: return ColleagueTyping(n);
        case Kind::StateChange: return StateChange(n);
        case Kind::ChatRequest: return ChatRequest(n);
    }
    return {};
}

struct MixedFrame {
    Kind kind;
    std::string bytes;
};

// The cycles' kinds dealt in a fixed shuffled order, each frame numbered.
const std::vector<MixedFrame>& Frames() {
    static const std::vector<MixedFrame> frames = [] {
        std::vector<Kind> kinds;
        while (kinds.size() < kFramesPerBatch) {
            for (const Share& share : kCycle) kinds.insert(kinds.end(), static_cast<std::size_t>(share.count), share.kind);
        }
        kinds.resize(kFramesPerBatch);
        std::shuffle(kinds.begin(), kinds.end(), std::mt19937(32));
        std::vector<MixedFrame> built;
        for (std::size_t n = 0; n < kinds.size(); ++n) built.push_back({kinds[n], FrameOf(kinds[n], static_cast<int>(n))});
        return built;
    }();
    return frames;
}

CIntegratedDlg* ConversationsOf(VekDeskDlg& window) {
    for (CWnd* child : window.GetChildren()) {
        if (auto* area = dynamic_cast<CIntegratedDlg*>(child)) return area;
    }
    return nullptr;
}

std::string ShareCounter(std::size_t kind) { return std::string("share ") + kKindNames[kind]; }

// Each frame queued and pumped alone, its time added to its kind's; the
// shares of the total go into the run's counters.
void MeasureShares(benchmark::State& state, DeskSession& desk, PaneJournal& panes) {
    std::array<std::chrono::nanoseconds, kKinds> spent{};
    for (int batch = 0; batch < kShareBatches; ++batch) {
        for (const MixedFrame& frame : Frames()) {
            desk.Link().QueueReceived(frame.bytes.data(), static_cast<int>(frame.bytes.size()));
            const auto start = std::chrono::steady_clock::now();
            desk.Pump();
            spent[static_cast<std::size_t>(frame.kind)] += std::chrono::steady_clock::now() - start;
        }
        panes.frames.clear();
        BenchApplication::RunPendingEvents();
    }
    std::chrono::nanoseconds total{};
    for (const auto& kind : spent) total += kind;
    for (std::size_t kind = 0; kind < kKinds; ++kind)
        state.counters[ShareCounter(kind)] = total.count() > 0 ? 100.0 * spent[kind].count() / total.count() : 0;
}

void ThroughMainWindow(benchmark::State& state) {
    const std::vector<MixedFrame>& frames = Frames();
    DeskSession desk(kColleagues - 4);  // besides the operator's four built-in colleagues
    if (!desk.Ready()) return state.SkipWithError("the local server, the client's files or the logon failed");
    PaneJournal panes;
    VekDeskDlg& window = desk.OpenWindow();
    if (CIntegratedDlg* area = ConversationsOf(window)) area->SetPaneMaker(TestChatPane::MakerFor(panes));
    const auto pumpBatch = [&] {
        for (const MixedFrame& frame : frames)
            desk.Link().QueueReceived(frame.bytes.data(), static_cast<int>(frame.bytes.size()));
        desk.Pump();
    };
    // The logon, and a first batch that opens the conversations.
    desk.Pump();
    pumpBatch();
    for (auto _ : state) {
        pumpBatch();
        state.PauseTiming();
        panes.frames.clear();
        BenchApplication::RunPendingEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kFramesPerBatch));
    MeasureShares(state, desk, panes);
}

// What any client has to do with the frames: find the code and read the
// fields each one is about.
[[gnu::noinline]] std::size_t ParseAndSwitch(const std::vector<MixedFrame>& frames) {
    std::size_t seen = 0;
    char key[VISITOR_KEY_SIZE];
    for (const MixedFrame& mixed : frames) {
        const CFrameReader frame(mixed.bytes.data(), static_cast<int>(mixed.bytes.size()));
        switch (frame.Code()) {
            case MSG_CHAT_WEB:
                frame.KeyAt(8, key);
                seen += CFrameReader::Split(frame.TextFrom(41), FIELD_SEPARATOR).size() + key[0];
                break;
            case MSG_CHAT_USER: seen += frame.TextFrom(8).size() + static_cast<std::size_t>(*frame.SenderId()); break;
            case MSG_INPUT_STATE_WEB:
                frame.KeyAt(9, key);
                seen += static_cast<std::size_t>(*frame.ByteAt(8) + key[0]);
                break;
            case MSG_INPUT_STATE_USER: seen += static_cast<std::size_t>(*frame.ByteAt(8) + *frame.SenderId()); break;
            case MSG_CHANGE_STATE: seen += static_cast<std::size_t>(*frame.ByteAt(4) + *frame.SenderId()); break;
            case MSG_CHAT_REQ:
                frame.KeyAt(8, key);
                seen += CFrameReader::Split(frame.TextFrom(72), FIELD_SEPARATOR).size() + key[0];
                break;
            default: break;
        }
    }
    return seen;
}

void BareLoop(benchmark::State& state) {
    const std::vector<MixedFrame>& frames = Frames();
    for (auto _ : state) benchmark::DoNotOptimize(ParseAndSwitch(frames));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kFramesPerBatch));
}

// One session for all batches: the window and the browser engine start once.
BENCHMARK(ThroughMainWindow)->Iterations(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchApplication::RunBenchmarks(argc, argv, [](const RatioReporter& reporter) {
        const double microsecondsPerBatch = reporter.CpuTime("ThroughMainWindow");
        std::string shares;
        for (std::size_t kind = 0; kind < kKinds; ++kind) {
            char share[64];
            std::snprintf(share, sizeof share, "%s%s %.0f%%", kind ? ", " : "", kKindNames[kind],
                          reporter.Counter("ThroughMainWindow", ShareCounter(kind)));
            shares += share;
        }
        std::printf("pump: %.0f frames/s through the main window; per frame / bare loop %.1f; time by kind: %s\n",
                    microsecondsPerBatch > 0 ? kFramesPerBatch * 1e6 / microsecondsPerBatch : 0,
                    reporter.Ratio("ThroughMainWindow", "BareLoop"), shares.c_str());
    });
}
