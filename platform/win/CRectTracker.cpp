/*
 * Works out the tracker's handle boxes, hit tests and drag moves from a normalised copy of m_rect,
 * and draws its outline and handles. Each geometry method normalises first, so m_rect may be left
 * inverted; Adjust also writes it back normalised.
 */
#include "CRectTracker.h"

#include <algorithm>

#include "CDC.h"

// Handles inside a small rectangle shrink to half its shorter side.
int CRectTracker::HandleSize() const {
    CRect normal = m_rect;
    normal.NormalizeRect();
    // With resizeOutside the full handle size is used whatever the rectangle's size. Otherwise a
    // 10x6 rectangle with size 7 gets handles of min(7, 6/2) = 3.
    if (m_nStyle & resizeOutside) return m_nHandleSize;
    return std::min<int>(m_nHandleSize, std::min(normal.Width(), normal.Height()) / 2);
}

CRect CRectTracker::HandleRect(int handle) const {
    CRect r = m_rect;
    r.NormalizeRect();
    const int size = HandleSize();
    const int midX = (r.left + r.right - size) / 2;
    const int midY = (r.top + r.bottom - size) / 2;
    // Indexed in TrackerHit order: the four corners clockwise from top-left, then the middles of
    // the top, right, bottom and left sides. Handle must be 0 through 7. Each box lies inside the
    // rectangle's edges.
    const int x[] = {r.left, r.right - size, r.right - size, r.left, midX, r.right - size, midX, r.left};
    const int y[] = {r.top, r.top, r.bottom - size, r.bottom - size, r.top, midY, r.bottom - size, midY};
    return CRect(x[handle], y[handle], x[handle] + size, y[handle] + size);
}

int CRectTracker::HitTest(CPoint point) const {
    CRect normal = m_rect;
    normal.NormalizeRect();
    // An empty rectangle hits nothing, not even its handles.
    if (normal.IsRectEmpty()) return hitNothing;
    // Handles are tried in index order, so where boxes overlap on a small rectangle a corner wins
    // over a side.
    for (int handle = hitTopLeft; handle <= hitLeft; ++handle) {
        if (HandleRect(handle).PtInRect(point)) return handle;
    }
    return normal.PtInRect(point) ? hitMiddle : hitNothing;
}

void CRectTracker::Adjust(int hit, CPoint from, CPoint to) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    // hitMiddle sets all four flags, so the whole rectangle moves; a corner moves two sides and a
    // side handle moves one.
    const bool left = hit == hitTopLeft || hit == hitBottomLeft || hit == hitLeft || hit == hitMiddle;
    const bool right = hit == hitTopRight || hit == hitBottomRight || hit == hitRight || hit == hitMiddle;
    const bool top = hit == hitTopLeft || hit == hitTopRight || hit == hitTop || hit == hitMiddle;
    const bool bottom = hit == hitBottomLeft || hit == hitBottomRight || hit == hitBottom || hit == hitMiddle;
    if (left) m_rect.left += dx;
    if (right) m_rect.right += dx;
    if (top) m_rect.top += dy;
    if (bottom) m_rect.bottom += dy;
    // Dragging the left side 20 px right on a 10-wide rectangle puts left past right, and
    // normalising swaps the two.
    m_rect.NormalizeRect();
}

void CRectTracker::Draw(CDC* dc) const {
    CRect normal = m_rect;
    normal.NormalizeRect();
    dc->Draw3dRect(&normal, m_lineColour, m_lineColour);
    // Only the outline is drawn unless resizeInside or resizeOutside is set.
    if (!(m_nStyle & (resizeInside | resizeOutside))) return;
    for (int handle = hitTopLeft; handle <= hitLeft; ++handle) {
        const CRect box = HandleRect(handle);
        dc->FillSolidRect(&box, m_lineColour);
    }
}
