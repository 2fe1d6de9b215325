#pragma once
// Hot keys: a key with modifiers that reaches one window as WM_HOTKEY
// wherever the keyboard focus is, in this program or another. On X11 the key
// is grabbed on the root window; elsewhere (the offscreen platform, for one)
// there is no such key and registering fails, as on a system without them.
// A key goes back when its window unregisters it or is destroyed.
#include "WinDefs.h"

constexpr UINT MOD_ALT = 0x0001;
constexpr UINT MOD_CONTROL = 0x0002;
constexpr UINT MOD_SHIFT = 0x0004;

// FALSE when the window or id is taken, the combination is held (by another
// window here or by another program), or the system has no hot keys.
BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey);
BOOL UnregisterHotKey(HWND window, int id);
