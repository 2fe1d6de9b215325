#pragma once
// What the login window tells the host window.
#include "WinDefs.h"

// wParam: own state (0 while logging in); lParam: CString* status text, valid
// during the call only.
constexpr UINT WM_STATE_TEXT = 0x534;
