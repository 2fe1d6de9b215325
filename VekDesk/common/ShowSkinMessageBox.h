#pragma once
// Every message box of VekDesk: the skinned CMsgDlg, modal. Returns IDOK,
// IDYES, IDNO, IDCANCEL (its close button) or IDIGNORE (its time-out ended it).
#include "CString.h"
#include "WinDefs.h"

int ShowSkinMessageBox(HWND owner, const CString& text, const CString& caption, UINT flags, int timeOut);
