#include "common/CBitmapScrollBar.h"

#include <algorithm>

#include "CBitmap.h"
#include "CPaintDC.h"
#include "HandleTable.h"

namespace {

constexpr int kColumnsPerSkin = 8;
constexpr int kHorizontalColumns = 4;  // the horizontal bar's cells follow the vertical bar's
constexpr int kTrackColumn = 3;
constexpr int kThumbColumn = 2;
constexpr int kThumbEnd = 3;  // pixels at each end of the thumb cell that keep their size
constexpr int kMinThumb = 6;

// The skin as a bitmap for the length of one paint; the handle stays its owner's.
class BorrowedBitmap {
public:
    explicit BorrowedBitmap(HBITMAP handle) { bitmap_.Attach(handle); }
    ~BorrowedBitmap() { bitmap_.Detach(); }
    const CBitmap& Get() const { return bitmap_; }

private:
    CBitmap bitmap_;
};

}  // namespace

int CBitmapScrollBar::CellOf(HBITMAP skin) {
    return skin ? BorrowedBitmap(skin).Get().GetSize().cx / kColumnsPerSkin : 0;
}

void CBitmapScrollBar::DrawSkinCell(CDC& dc, HBITMAP skin, const CRect& place, int column, int row) {
    const int cell = CellOf(skin);
    if (place.IsRectEmpty() || cell <= 0) return;
    dc.DrawBitmap(BorrowedBitmap(skin).Get(), place, CRect(CPoint(column * cell, row * cell), CSize(cell, cell)));
}

void CBitmapScrollBar::SetBitmap(HBITMAP skin) {
    m_skin = skin;
    m_cell = CellOf(skin);
    if (!m_hWnd || m_cell <= 0) return;
    CRect place;
    GetWindowRect(&place);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&place);
    if (IsVertical())
        MoveWindow(place.left, place.top, m_cell, place.Height());
    else
        MoveWindow(place.left, place.top, place.Width(), m_cell);
}

// ----------------------------------------------------------------- geometry

CBitmapScrollBar::Geometry CBitmapScrollBar::Measure() const {
    Geometry g;
    g.track = std::max(length - 2 * m_cell, 0);
    g.arrow = g.track == 0 ? length / 2 : m_cell;
    const int range = m_info.nMax - m_info.nMin + 1;
    g.thumb = range > 0 ? static_cast<int>(static_cast<long long>(m_info.nPage) * g.track / range) : 0;
    if (g.track < kMinThumb)
        g.thumb = 0;
    else
        g.thumb = std::clamp(g.thumb, kMinThumb, g.track);
    g.free = g.track - g.thumb;
    g.positions = std::max(range - static_cast<int>(m_info.nPage), 0);
    const int at = (m_dragging ? m_info.nTrackPos : m_info.nPos) - m_info.nMin;
    g.offset = g.positions > 0 ? std::clamp(static_cast<int>(static_cast<long long>(at) * g.free / g.positions), 0, g.free)
                               : g.free / 2;
    return g;
}

int CBitmapScrollBar::LastPosition() const {
    return std::max(m_info.nMin, m_info.nMax - static_cast<int>(m_info.nPage) + 1);
}

int CBitmapScrollBar::Clamp(int position) const { return std::clamp(position, m_info.nMin, LastPosition()); }

CRect CBitmapScrollBar::Along(int from, int to) const {
    if (to <= from) return CRect();
    return IsVertical() ? CRect(0, from, m_cell, to) : CRect(from, 0, to, m_cell);
}

CRect CBitmapScrollBar::PartRect(Part part) const {
    const Geometry g = Measure();
    // With nothing to scroll the thumb and the track before it have no room.
    const int thumb = g.positions > 0 ? g.thumb : 0;
    const int thumbFrom = g.arrow + g.offset;
    switch (part) {
        case PART_FIRST_ARROW: return Along(0, g.arrow);
        case PART_PAGE_BEFORE: return Along(g.arrow, thumbFrom);
        case PART_THUMB: return Along(thumbFrom, thumbFrom + thumb);
        case PART_PAGE_AFTER: return Along(thumbFrom + thumb, length - g.arrow);
        case PART_SECOND_ARROW: return Along(length - g.arrow, length);
        default: return CRect();
    }
}

CBitmapScrollBar::Part CBitmapScrollBar::HitTest(CPoint point) const {
    const int along = IsVertical() ? point.y : point.x;
    if (along < 0 || along >= length) return PART_NONE;
    const Geometry g = Measure();
    if (along < g.arrow) return PART_FIRST_ARROW;
    if (along < g.arrow + g.offset) return PART_PAGE_BEFORE;
    if (along < g.arrow + g.offset + g.thumb) return PART_THUMB;
    if (along < length - g.arrow) return PART_PAGE_AFTER;
    return PART_SECOND_ARROW;
}

// ------------------------------------------------------------ scroll state

void CBitmapScrollBar::SetInfo(const SCROLLINFO& info) {
    if (info.fMask & SIF_PAGE) m_info.nPage = info.nPage;
    if (info.fMask & SIF_POS) m_info.nPos = info.nPos;
    if (info.fMask & SIF_RANGE) {
        m_info.nMin = info.nMin;
        m_info.nMax = info.nMax;
    }
}

void CBitmapScrollBar::FillInfo(SCROLLINFO& info) const {
    if (info.fMask & SIF_PAGE) info.nPage = m_info.nPage;
    if (info.fMask & SIF_POS) info.nPos = m_info.nPos;
    if (info.fMask & SIF_TRACKPOS) info.nTrackPos = m_info.nTrackPos;
    if (info.fMask & SIF_RANGE) {
        info.nMin = m_info.nMin;
        info.nMax = m_info.nMax;
    }
}

LRESULT CBitmapScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == SBM_SETSCROLLINFO || message == SBM_GETSCROLLINFO) {
        auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!info) return 0;
        if (message == SBM_GETSCROLLINFO) {
            FillInfo(*info);
            return 1;
        }
        SetInfo(*info);
        if (wParam) Invalidate(FALSE);
        return 1;
    }
    return CScrollBar::WindowProc(message, wParam, lParam);
}

// A request that the parent left alone moves the bar itself.
BOOL CBitmapScrollBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_HSCROLL && message != WM_VSCROLL) return CScrollBar::OnChildNotify(message, wParam, lParam, result);
    int position = m_info.nPos;
    switch (LOWORD(wParam)) {
        case SB_LINEUP: --position; break;
        case SB_LINEDOWN: ++position; break;
        case SB_PAGEUP: position -= static_cast<int>(m_info.nPage); break;
        case SB_PAGEDOWN: position += static_cast<int>(m_info.nPage); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: position = HIWORD(wParam); break;
        default: return TRUE;
    }
    SCROLLINFO moved;
    moved.fMask = SIF_POS;
    moved.nPos = Clamp(position);
    SetScrollInfo(&moved, TRUE);
    if (result) *result = 0;
    return TRUE;
}

void CBitmapScrollBar::OnSize(UINT type, int cx, int cy) {
    CScrollBar::OnSize(type, cx, cy);
    length = IsVertical() ? cy : cx;
    // Placeholder values until the owner copies its own in.
    SCROLLINFO placeholder;
    placeholder.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    placeholder.nMin = 0;
    placeholder.nMax = 100;
    placeholder.nPage = 10;
    placeholder.nPos = 5;
    SetScrollInfo(&placeholder, TRUE);
}

// ------------------------------------------------------------------- mouse

void CBitmapScrollBar::TellParent(WORD request, int position) {
    CWnd* parent = GetParent();
    if (!parent) return;
    const UINT message = IsVertical() ? WM_VSCROLL : WM_HSCROLL;
    parent->SendMessage(message, MAKEWPARAM(request, static_cast<WORD>(position)), reinterpret_cast<LPARAM>(m_hWnd));
}

void CBitmapScrollBar::OnLButtonDown(UINT, CPoint point) {
    SetCapture();
    const Part part = HitTest(point);
    if (part == PART_THUMB) {
        m_dragging = true;
        m_dragStart = point;
        m_dragStartPos = m_info.nPos;
        m_info.nTrackPos = m_info.nPos;
        Invalidate(FALSE);
        return;
    }
    if (part == PART_NONE) return;
    m_pressedPart = part;
    m_pressOutside = false;
    const HWND self = m_hWnd;
    TellParent(static_cast<WORD>(part), 0);
    if (HandleTable::IsLive(self)) Invalidate(FALSE);
}

void CBitmapScrollBar::OnMouseMove(UINT, CPoint point) {
    if (m_dragging) {
        const Geometry g = Measure();
        const int moved = IsVertical() ? point.y - m_dragStart.y : point.x - m_dragStart.x;
        const int step = g.free > 0 ? static_cast<int>(static_cast<long long>(g.positions) * moved / g.free) : 0;
        const int position = Clamp(m_dragStartPos + step);
        if (position == m_info.nTrackPos) return;
        m_info.nTrackPos = position;
        Invalidate(FALSE);
        TellParent(SB_THUMBTRACK, position);
        return;
    }
    if (m_pressedPart != PART_NONE) {
        const bool outside = HitTest(point) != m_pressedPart;
        if (outside != m_pressOutside) Invalidate(FALSE);
        m_pressOutside = outside;
        return;
    }
    m_leaveTracked = true;
    const Part part = HitTest(point);
    if (part == m_hotPart) return;
    m_hotPart = part;
    Invalidate(FALSE);
}

void CBitmapScrollBar::OnLButtonUp(UINT, CPoint) {
    ReleaseCapture();
    if (m_dragging) {
        m_dragging = false;
        const HWND self = m_hWnd;
        TellParent(SB_THUMBPOSITION, m_info.nTrackPos);
        if (!HandleTable::IsLive(self)) return;
        m_info.nTrackPos = -1;
        Invalidate(FALSE);
        return;
    }
    if (m_pressedPart == PART_NONE) return;
    m_pressedPart = PART_NONE;
    Invalidate(FALSE);
}

void CBitmapScrollBar::OnMouseLeave() {
    m_leaveTracked = false;
    if (m_hotPart != PART_NONE) {
        m_hotPart = PART_NONE;
        Invalidate(FALSE);
    }
    CScrollBar::OnMouseLeave();
}

// ---------------------------------------------------------------- painting

int CBitmapScrollBar::ColumnOf(Part part) const {
    const int first = IsVertical() ? 0 : kHorizontalColumns;
    switch (part) {
        case PART_FIRST_ARROW: return first;
        case PART_SECOND_ARROW: return first + 1;
        case PART_THUMB: return first + kThumbColumn;
        default: return first + kTrackColumn;
    }
}

// Arrows and the thumb show the mouse; the track has no look of its own.
int CBitmapScrollBar::RowOf(Part part) const {
    if (part == PART_THUMB && m_dragging) return ROW_PRESSED;
    if (part == m_pressedPart && !m_pressOutside) return ROW_PRESSED;
    if (part == m_hotPart && m_pressedPart == PART_NONE && !m_dragging) return ROW_HOT;
    return ROW_NORMAL;
}

// Cell after cell along the bar; the last one cut where the place ends.
void CBitmapScrollBar::TileCell(CDC& dc, const CRect& place, int column) const {
    const BorrowedBitmap skin(m_skin);
    const int from = IsVertical() ? place.top : place.left;
    const int to = IsVertical() ? place.bottom : place.right;
    for (int at = from; at < to; at += m_cell) {
        const int piece = std::min(m_cell, to - at);
        const CRect source = IsVertical() ? CRect(CPoint(column * m_cell, 0), CSize(m_cell, piece))
                                          : CRect(CPoint(column * m_cell, 0), CSize(piece, m_cell));
        dc.DrawBitmap(skin.Get(), Along(at, at + piece), source);
    }
}

// The thumb cell's first and last pixels at the two ends, its middle repeated between.
void CBitmapScrollBar::DrawThumb(CDC& dc, const CRect& place, int row) const {
    const int from = IsVertical() ? place.top : place.left;
    const int to = IsVertical() ? place.bottom : place.right;
    if (to - from < 2 * kThumbEnd) return DrawSkinCell(dc, m_skin, place, ColumnOf(PART_THUMB), row);
    const BorrowedBitmap skin(m_skin);
    const CPoint cell(ColumnOf(PART_THUMB) * m_cell, row * m_cell);
    auto slice = [&](int at, int offset, int size) {
        const CRect source = IsVertical() ? CRect(CPoint(cell.x, cell.y + offset), CSize(m_cell, size))
                                          : CRect(CPoint(cell.x + offset, cell.y), CSize(size, m_cell));
        dc.DrawBitmap(skin.Get(), Along(at, at + size), source);
    };
    slice(from, 0, kThumbEnd);
    const int middle = m_cell - 2 * kThumbEnd;
    for (int at = from + kThumbEnd; middle > 0 && at < to - kThumbEnd; at += middle)
        slice(at, kThumbEnd, std::min(middle, to - kThumbEnd - at));
    slice(to - kThumbEnd, m_cell - kThumbEnd, kThumbEnd);
}

void CBitmapScrollBar::OnPaint() {
    CPaintDC dc(this);
    if (!m_skin || m_cell <= 0) return;
    for (Part arrow : {PART_FIRST_ARROW, PART_SECOND_ARROW}) DrawSkinCell(dc, m_skin, PartRect(arrow), ColumnOf(arrow), RowOf(arrow));
    for (Part track : {PART_PAGE_BEFORE, PART_PAGE_AFTER}) TileCell(dc, PartRect(track), ColumnOf(track));
    const CRect thumb = PartRect(PART_THUMB);
    if (!thumb.IsRectEmpty()) DrawThumb(dc, thumb, RowOf(PART_THUMB));
}
