/*
 * Static wrappers over one numbered-handle table of windows, made on first use; IsLive is true
 * while the handle still finds an object.
 */
#include "HandleTable.h"

NumberedHandles<HWND, CWnd>& HandleTable::Windows() {
    static NumberedHandles<HWND, CWnd> windows;
    return windows;
}

HWND HandleTable::Add(CWnd* window) { return Windows().Add(window); }

void HandleTable::Remove(HWND handle) { Windows().Remove(handle); }

CWnd* HandleTable::Find(HWND handle) { return Windows().Find(handle); }

void HandleTable::Rebind(HWND handle, CWnd* window) { Windows().Rebind(handle, window); }

bool HandleTable::IsLive(HWND handle) { return Find(handle) != nullptr; }
