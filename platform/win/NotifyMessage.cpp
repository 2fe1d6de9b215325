/*
 * Fills the WM_NOTIFY header from the control and offers the message to the control's
 * OnChildNotify first; its parent gets it only when the control declines and its handle is still
 * live.
 */
#include "NotifyMessage.h"

#include "CWnd.h"
#include "HandleTable.h"

LRESULT SendNotify(CWnd& control, NMHDR& header, UINT code) {
    const HWND self = control.m_hWnd;
    header.hwndFrom = self;
    header.idFrom = static_cast<UINT_PTR>(control.GetDlgCtrlID());
    header.code = code;
    const WPARAM wParam = header.idFrom;
    const LPARAM lParam = reinterpret_cast<LPARAM>(&header);
    LRESULT result = 0;
    if (control.OnChildNotify(WM_NOTIFY, wParam, lParam, &result)) return result;
    // The handle was copied before OnChildNotify ran, so liveness is checked by handle rather than
    // through the control itself.
    if (!HandleTable::IsLive(self)) return 0;
    CWnd* parent = control.GetParent();
    return parent ? parent->SendMessage(WM_NOTIFY, wParam, lParam) : 0;
}
