#pragma once
// The system menu of a top-level window with WS_SYSMENU. The desktop's own
// window menu, behind the caption the window manager draws, takes no items
// from a program, so the window layer keeps this one and opens it on
// Alt+Space, the system's key for it; the chosen item reaches the window as
// WM_SYSCOMMAND. It holds the standard items, and programs append their own.
#include "WinDefs.h"

class CMenu;

// The window's system menu, made on first use; null for a window without
// one. It is the window's until the window goes (revert is not supported).
HMENU GetSystemMenu(HWND window, BOOL revert);

class SystemMenu {
public:
    // Shows the menu of the window's top-level window at its top-left corner
    // and posts the chosen item; false when that window has no system menu.
    static bool Open(HWND window);
    // The window is going: its menu goes with it.
    static void Forget(HWND window);
};
