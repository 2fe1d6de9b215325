#pragma once
// A marked spot of a window's picture that a left click acts on; the mouse
// shows the hand over it and the arrow elsewhere on the window.
#include "CRect.h"
#include "CWnd.h"

class ClickSpot {
public:
    explicit ClickSpot(const CRect& place) : place_(place) {}

    bool Contains(CPoint point) const { return place_.PtInRect(point); }
    // For WM_SETCURSOR of `window`: true, with the cursor chosen, when the
    // cursor is over the window itself rather than one of its controls.
    bool ShowCursor(CWnd& window, CWnd* under) const;

private:
    CRect place_;
};
