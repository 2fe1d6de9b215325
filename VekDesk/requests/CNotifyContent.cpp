/*
 * Turns left presses on the read-only edit into STN_CLICKED commands sent to the parent. It
 * swallows double clicks and shows the hand cursor when asked.
 */
#include "requests/CNotifyContent.h"

void CNotifyContent::SetTextColor(COLORREF colour) { ShowAsLabel(colour); }

LRESULT CNotifyContent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
        if (CWnd* parent = GetParent()) {
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), STN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
        }
        return 0;
    case WM_LBUTTONDBLCLK: return 0;  // its first press was the click
    case WM_SETCURSOR:
        // Without the hand the edit keeps its usual cursor.
        if (!handCursor_) break;
        ::SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    default: break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
