#include "sms/ClickSpot.h"

#include "WinApi.h"

bool ClickSpot::ShowHand(CWnd& window, CWnd* under) const {
    POINT cursor;
    if (under != &window || !GetCursorPos(&cursor)) return false;
    window.ScreenToClient(&cursor);
    if (!Contains(cursor)) return false;
    ::SetCursor(LoadCursor(nullptr, IDC_HAND));
    return true;
}
