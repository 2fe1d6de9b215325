/*
 * A RECT with geometry helpers that all change it in place. Right and bottom are exclusive edges,
 * so the width is right minus left and PtInRect leaves out the far edges. The pointer conversions
 * let a CRect go wherever an LPRECT or LPCRECT is wanted.
 */
#pragma once
#include <algorithm>

#include "CPoint.h"
#include "CSize.h"
#include "WinDefs.h"

class CRect : public RECT {
public:
    CRect() = default;
    CRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    CRect(const RECT& r) : RECT(r) {}
    /* The size is added to the corner: (10,20) with 30x40 gives right 40 and bottom 60. */
    CRect(POINT topLeft, SIZE size) { SetRect(topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy); }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    /* Integer division rounds toward zero, so the span 0..5 centres at 2. */
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    /* Inverted rectangles also count as empty. */
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    /* Null only when all four edges are zero, unlike empty: (5,5,5,5) is empty but not null. */
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    /* Keeps the size and shifts by the distance from the current top-left. */
    void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    void MoveToX(int x) { OffsetRect(x - left, 0); }
    void MoveToY(int y) { OffsetRect(0, y - top); }
    void InflateRect(int dx, int dy) { left -= dx, top -= dy, right += dx, bottom += dy; }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    /* Each side moves inward by its own amount. */
    void DeflateRect(int l, int t, int r, int b) { left += l, top += t, right -= r, bottom -= b; }
    void NormalizeRect() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    /* All four edges are computed before SetRect writes, so this rectangle may also be a or b.
       Disjoint inputs such as (0,0,10,10) and (20,0,30,10) give left 20 and right 10, which is
       empty, so the result is zeroed and false is returned. */
    bool IntersectRect(const RECT& a, const RECT& b) {
        SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
    friend bool operator==(const CRect& a, const CRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const CRect& a, const CRect& b) { return !(a == b); }
};
