/*
 * Picks the hand or the arrow cursor for a window by whether the pointer lies in a marked
 * rectangle.
 */
#include "sms/ClickSpot.h"

#include "WinApi.h"

bool ClickSpot::ShowCursor(CWnd& window, CWnd* under) const {
    POINT cursor;
    if (under != &window || !GetCursorPos(&cursor)) return false;
    window.ScreenToClient(&cursor);
    ::SetCursor(LoadCursor(nullptr, Contains(cursor) ? IDC_HAND : IDC_ARROW));
    return true;
}
