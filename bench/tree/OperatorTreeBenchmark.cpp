// The operators' tree with 500 and 5,000 colleagues in 50 groups: building it
// from the store, and 10,000 state changes applied as the main window applies
// them (the store's record, then the operator's item found and shown, online
// operators kept above offline ones). Every third colleague starts offline.
// The last line gives the cost of one state change with 5,000 colleagues
// against 500, and the time to build the tree of 5,000.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchApplication.h"
#include "CWnd.h"
#include "CInfoMgr.h"
#include "CTreeCtrlBT.h"
#include "main/OperatorTree.h"
#include "main/UserGroupLoader.h"
#include "RatioReporter.h"

namespace {

constexpr int kOwnId = 1001;
constexpr int kGroups = 50;
constexpr int kChanges = 10000;

// The tree alone in a window of its own.
struct TreeWindow {
    TreeWindow() {
        host.CreateEx(0, nullptr, L"tree", WS_POPUP, RECT{0, 0, 220, 400}, nullptr, 0);
        tree.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 213, 400}, &host, 9044);
    }
    ~TreeWindow() { host.DestroyWindow(); }
    CWnd host;
    CTreeCtrlBT tree;
};

int ColleagueId(int index) { return kOwnId + 1 + index; }

// The store of a logged-on operator with that many colleagues spread over the groups.
void FillStore(int colleagues) {
    CInfoMgr::Release();
    CInfoMgr& store = *CInfoMgr::Instance();
    store.SetLogonInfo(kOwnId, "", false);
    store.SetTitle(L"Company");
    auto* own = new strUserInfo();
    own->userId = kOwnId;
    own->name = L"Me";
    own->state = 1;
    store.SetMyInfo(own);
    std::string groups, assignments = std::to_string(kOwnId) + "\x04" "1";
    for (int g = 1; g <= kGroups; ++g) {
        if (g > 1) groups += '\x03';
        groups += std::to_string(g) + "\x04G" + std::to_string(g) + "\x04" "0";
    }
    for (int i = 0; i < colleagues; ++i) {
        auto* record = new strUserInfo();
        record->userId = ColleagueId(i);
        record->name = L"Colleague " + std::to_wstring(i);
        record->state = static_cast<std::int16_t>(i % 3 == 0 ? 0 : 1);
        store.InsertUser(record);
        assignments += '\x03';
        assignments += std::to_string(record->userId) + "\x04" + std::to_string(1 + i % kGroups);
    }
    UserGroupLoader::Apply(groups + "\x02" + assignments, store);
}

void Build(benchmark::State& state) {
    FillStore(static_cast<int>(state.range(0)));
    TreeWindow window;
    OperatorTree tree(window.tree);
    for (auto _ : state) tree.Load(*CInfoMgr::Instance());
}

// Offline, online and busy in turn, for colleagues a large prime apart, so
// changes spread over every group and move items both ways.
void ChangeStates(benchmark::State& state) {
    const int colleagues = static_cast<int>(state.range(0));
    FillStore(colleagues);
    TreeWindow window;
    OperatorTree tree(window.tree);
    CInfoMgr& store = *CInfoMgr::Instance();
    tree.Load(store);
    int next = 0;
    for (auto _ : state) {
        for (int change = 0; change < kChanges; ++change, ++next) {
            const int userId = ColleagueId(static_cast<int>((static_cast<long long>(next) * 7919) % colleagues));
            if (store.UpdateUser(userId, next % 3, L"")) tree.ShowUserState(tree.FindUser(userId));
        }
    }
    state.SetItemsProcessed(state.iterations() * kChanges);
}

BENCHMARK(Build)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeStates)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return BenchApplication::RunBenchmarks(argc, argv, [](const RatioReporter& reporter) {
        std::printf("tree: one state change at 5000 colleagues / at 500 %.2f; build of 5000 %.1f ms\n",
                    reporter.Ratio("ChangeStates/5000", "ChangeStates/500"), reporter.CpuTime("Build/5000"));
    });
}
