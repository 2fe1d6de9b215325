/*
 * Fills the id, window, paint DC and client rectangle of a DRAWITEMSTRUCT and hands it to
 * DrawItem.
 */
#include "common/OwnerDrawStatic.h"

#include "CPaintDC.h"

void OwnerDrawStatic::OnPaint() {
    CPaintDC dc(this);
    DRAWITEMSTRUCT item;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID());
    item.hwndItem = m_hWnd;
    item.hDC = &dc;
    GetClientRect(&item.rcItem);
    DrawItem(&item);
}
