#include "common/CDragDivider.h"

#include <algorithm>

#include "CBitmap.h"
#include "CPaintDC.h"

namespace {

constexpr int kThickness = 5;
constexpr COLORREF kDividerBarColour = 0xf2edea;
constexpr int kWideGrip = 10;
constexpr int kGripOffset = 17;

HCURSOR CursorFor(int type) {
    static const HCURSOR across = LoadCursor(nullptr, IDC_SIZEWE);
    static const HCURSOR upDown = LoadCursor(nullptr, IDC_SIZENS);
    return type == CDragDivider::TYPE_VERTICAL ? across : upDown;
}

bool IsOrigin(const CPoint& point) { return point.x == 0 && point.y == 0; }

// Moves one edge of a window by `by`, in its parent's client coordinates.
void MoveEdge(CWnd* w, LONG RECT::*edge, int by) {
    CWnd* parent = w ? w->GetParent() : nullptr;
    if (!parent) return;
    CRect rect;
    w->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    rect.*edge += by;
    w->MoveWindow(&rect);
}

}  // namespace

void CDragDivider::SetGripImage(const CString& name) {
    m_grip.DeleteObject();
    m_grip.LoadFromFile((CString(L"Skin\\Default\\") + name).GetString());
}

BOOL CDragDivider::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    CRect bar(rect);
    m_type = bar.Width() >= bar.Height() ? TYPE_HORIZONTAL : TYPE_VERTICAL;
    if (IsVertical())
        bar.right = bar.left + kThickness;
    else
        bar.bottom = bar.top + kThickness;
    if (!CStatic::Create(L"Static", L"", style | SS_NOTIFY, bar, parent, id)) return FALSE;
    SetRange(0, 0);
    return TRUE;
}

CRect CDragDivider::RectInParent() const {
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&rect);
    return rect;
}

int CDragDivider::SetRange(int below, int above, int centre) {
    if (centre < 0) {
        const CRect rect = RectInParent();
        centre = IsVertical() ? (rect.left + rect.right) / 2 : (rect.top + rect.bottom) / 2;
    }
    m_min = centre - below;
    m_max = centre + above;
    return centre;
}

void CDragDivider::SetPosition(int px, int py) { FollowPoint(CPoint(px, py)); }

void CDragDivider::FollowPoint(CPoint point) {
    CWnd* parent = GetParent();
    if (!parent) return;
    ClientToScreen(&point);
    parent->ScreenToClient(&point);
    int& moving = IsVertical() ? point.x : point.y;
    moving = std::clamp(moving, m_min, std::max(m_min, m_max));
    parent->ClientToScreen(&point);
    m_x = point.x;
    m_y = point.y;
}

void CDragDivider::ChangeWidth(CWnd* w, int delta, DWORD align) {
    if (align == EDGE_RIGHT) MoveEdge(w, &RECT::right, delta);
    if (align == EDGE_LEFT) MoveEdge(w, &RECT::left, -delta);
}

void CDragDivider::ChangeHeight(CWnd* w, int delta, DWORD align) {
    if (align == EDGE_BOTTOM) MoveEdge(w, &RECT::bottom, delta);
    if (align == EDGE_TOP) MoveEdge(w, &RECT::top, -delta);
}

void CDragDivider::DrawGuide(int x, int y) {
    CRect bar;
    GetWindowRect(&bar);
    if (IsVertical()) {
        m_guide.Toggle(*this, CPoint(x - 1, bar.top), CPoint(x - 1, bar.bottom - 1));
        m_guide.Toggle(*this, CPoint(x + 1, bar.top), CPoint(x + 1, bar.bottom - 1));
    } else {
        m_guide.Toggle(*this, CPoint(bar.left, y - 1), CPoint(bar.right - 1, y - 1));
        m_guide.Toggle(*this, CPoint(bar.left, y + 1), CPoint(bar.right - 1, y + 1));
    }
}

void CDragDivider::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kDividerBarColour);
    if (!m_grip.GetSafeHandle()) return;
    if (m_grip.GetSize().cx >= kWideGrip)
        dc.DrawBitmap(m_grip, client.Width() / 2 - kGripOffset, 1);
    else
        dc.DrawBitmap(m_grip, 1, client.Height() / 2 - kGripOffset);
}

BOOL CDragDivider::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
    if (hitTest != HTCLIENT) return CStatic::OnSetCursor(window, hitTest, message);
    ::SetCursor(CursorFor(m_type));
    return TRUE;
}

void CDragDivider::OnLButtonDown(UINT flags, CPoint point) {
    CStatic::OnLButtonDown(flags, point);
    m_pressed = true;
    SetCapture();
    CRect bar;
    GetWindowRect(&bar);
    (IsVertical() ? m_x : m_y) = IsVertical() ? (bar.left + bar.right) / 2 : (bar.top + bar.bottom) / 2;
    m_start = IsVertical() ? m_x : m_y;
    if (!IsOrigin(point)) DrawGuide(m_x, m_y);
}

void CDragDivider::OnMouseMove(UINT flags, CPoint point) {
    if (m_pressed) {
        DrawGuide(m_x, m_y);
        FollowPoint(point);
        DrawGuide(m_x, m_y);
    }
    CStatic::OnMouseMove(flags, point);
}

void CDragDivider::OnLButtonUp(UINT flags, CPoint point) {
    if (m_pressed) {
        if (!IsOrigin(point)) DrawGuide(m_x, m_y);
        m_guide.Clear();
        m_pressed = false;
        if (CWnd* receiver = GetOwner()) NotifyMoved(receiver);
    }
    CStatic::OnLButtonUp(flags, point);
    ReleaseCapture();
}

void CDragDivider::NotifyMoved(CWnd* receiver) {
    CPoint guide(m_x, m_y);
    receiver->ScreenToClient(&guide);
    MoveToPoint(guide);
    NMDIVIDERMOVE move;
    move.hdr.hwndFrom = m_hWnd;
    move.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    move.hdr.code = DVN_MOVED;
    move.delta = (IsVertical() ? m_x : m_y) - m_start;
    receiver->SendMessage(WM_SPLITTER_MOVED, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&move));
}

void CDragDivider::MoveToPoint(const CPoint& point) {
    CRect rect = RectInParent();
    if (IsVertical())
        rect.OffsetRect(point.x - (rect.left + rect.right) / 2, 0);
    else
        rect.OffsetRect(0, point.y - (rect.top + rect.bottom) / 2);
    MoveWindow(&rect);
}
