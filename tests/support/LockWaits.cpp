#include "LockWaits.h"

#include <sqlite3.h>

#include <atomic>

namespace {

std::atomic<int> g_waits{0};
sqlite3_vfs* g_system = nullptr;
// The system's file layer with its sleep counted; every other entry, and
// the data it keeps, stays the system's.
sqlite3_vfs g_counting;

int CountedSleep(sqlite3_vfs*, int microseconds) {
    ++g_waits;
    return g_system->xSleep(g_system, microseconds);
}

}  // namespace

LockWaits::LockWaits() {
    g_system = sqlite3_vfs_find(nullptr);
    g_counting = *g_system;
    g_counting.zName = "lock-waits";
    g_counting.pNext = nullptr;
    g_counting.xSleep = CountedSleep;
    sqlite3_vfs_register(&g_counting, 1);
    g_waits = 0;
}

LockWaits::~LockWaits() { sqlite3_vfs_unregister(&g_counting); }

int LockWaits::Count() const { return g_waits; }

void LockWaits::Reset() { g_waits = 0; }
