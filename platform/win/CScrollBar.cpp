/*
 * Creates the control as a "ScrollBar" window and turns scroll calls into SBM messages sent to
 * itself, which a derived class answers.
 */
#include "CScrollBar.h"

#include <QWidget>

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"ScrollBar", L"", style, rect, parent, id);
}

void CScrollBar::OnAttached() {
    CWnd::OnAttached();
    // Hover looks need the moves that come without a button held.
    GetWidget()->setMouseTracking(true);
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL redraw) {
    return info ? static_cast<BOOL>(SendMessage(SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info))) : FALSE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) {
    // A null struct answers FALSE without sending; the mask is set first so the answer fills only
    // what it names.
    if (!info) return FALSE;
    info->fMask = mask;
    return static_cast<BOOL>(SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
}
