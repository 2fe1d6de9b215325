#pragma once
// A selection rectangle with resize handles: where a point hits it, how a
// drag from one point to another moves it or one of its sides and corners,
// and its drawing. The window that owns it follows the mouse and calls these.
#include "CPoint.h"
#include "CRect.h"
#include "WinDefs.h"

class CDC;

class CRectTracker {
public:
    enum StyleFlags : UINT {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };
    enum TrackerHit : int {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };

    CRectTracker() = default;
    CRectTracker(LPCRECT rect, UINT style) : m_rect(*rect), m_nStyle(style) {}

    // Handles first, then the inside.
    int HitTest(CPoint point) const;
    // Moves the part `hit` by the distance from `from` to `to`; the
    // rectangle stays normalised (a side dragged past its opposite swaps).
    void Adjust(int hit, CPoint from, CPoint to);
    void Draw(CDC* dc) const;
    CRect HandleRect(int handle) const;
    int HandleSize() const;

    CRect m_rect;
    UINT m_nStyle = solidLine | resizeInside;
    int m_nHandleSize = 7;
    COLORREF m_lineColour = RGB(0, 0, 0);
};
