#pragma once
// What the login and main windows send the host program's window, besides
// WM_CLOSE, which ends the program.
#include "WinDefs.h"

// wParam: own state (0 while logging in); lParam: CString* status text, valid
// during the call only.
constexpr UINT WM_STATE_TEXT = 0x534;
