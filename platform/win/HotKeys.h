#pragma once
// Hot keys: a key with modifiers that reaches one window as WM_HOTKEY
// wherever the focus lies in this program. The first window that registers
// a combination holds it while it lives; the desktop's own global keys are
// not taken.
#include "WinDefs.h"

constexpr UINT MOD_ALT = 0x0001;
constexpr UINT MOD_CONTROL = 0x0002;
constexpr UINT MOD_SHIFT = 0x0004;

// FALSE when another live window holds the combination or the id is taken.
BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey);
BOOL UnregisterHotKey(HWND window, int id);
