#pragma once
// Every message box of VekDesk: the skinned CMsgDlg, modal. Returns IDOK,
// IDYES, IDNO, IDCANCEL (its close button) or IDIGNORE (its time-out ended it).
#include "CString.h"
#include "WinDefs.h"

// The caption of the client's own message boxes.
inline constexpr const wchar_t* kMessageCaption = L"Vekora";

int ShowSkinMessageBox(HWND owner, const CString& text, const CString& caption, UINT flags, int timeOut);
