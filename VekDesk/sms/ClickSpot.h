#pragma once
// A marked spot of a window's picture that a left click acts on; the mouse
// shows the hand over it.
#include "CRect.h"
#include "CWnd.h"

class ClickSpot {
public:
    explicit ClickSpot(const CRect& place) : place_(place) {}

    bool Contains(CPoint point) const { return place_.PtInRect(point); }
    // For WM_SETCURSOR of `window`: true, with the hand shown, when the
    // cursor is over the spot.
    bool ShowHand(CWnd& window, CWnd* under) const;

private:
    CRect place_;
};
