#include "HandleTable.h"

namespace {
std::uintptr_t nextHandle = 0x10000;

std::uintptr_t Key(HWND handle) { return reinterpret_cast<std::uintptr_t>(handle); }
}  // namespace

std::mutex& HandleTable::Lock() {
    static std::mutex lock;
    return lock;
}

std::unordered_map<std::uintptr_t, CWnd*>& HandleTable::Map() {
    static std::unordered_map<std::uintptr_t, CWnd*> map;
    return map;
}

HWND HandleTable::Add(CWnd* window) {
    std::lock_guard guard(Lock());
    const std::uintptr_t key = nextHandle;
    nextHandle += 4;
    Map()[key] = window;
    return reinterpret_cast<HWND>(key);
}

void HandleTable::Remove(HWND handle) {
    std::lock_guard guard(Lock());
    Map().erase(Key(handle));
}

CWnd* HandleTable::Find(HWND handle) {
    std::lock_guard guard(Lock());
    const auto it = Map().find(Key(handle));
    return it == Map().end() ? nullptr : it->second;
}

void HandleTable::Rebind(HWND handle, CWnd* window) {
    std::lock_guard guard(Lock());
    const auto it = Map().find(Key(handle));
    if (it != Map().end()) it->second = window;
}

bool HandleTable::IsLive(HWND handle) { return Find(handle) != nullptr; }
