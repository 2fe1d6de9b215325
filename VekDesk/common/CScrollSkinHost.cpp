#include "common/CScrollSkinHost.h"

#include "CPaintDC.h"
#include "HandleTable.h"
#include "ScrollArea.h"

namespace {

constexpr int kCornerColumn = 7;

bool SameState(const SCROLLINFO& a, const SCROLLINFO& b) {
    return a.nMin == b.nMin && a.nMax == b.nMax && a.nPage == b.nPage && a.nPos == b.nPos;
}

}  // namespace

CScrollSkinHost* AttachSkinScroll(CWnd* target, HBITMAP skin) {
    SCROLLINFO probe;
    if (!target || !target->GetParent() || !ScrollArea::GetInfo(target->m_hWnd, SB_VERT, &probe)) return nullptr;
    auto* host = new CScrollSkinHost();
    if (!host->Attach(*target, skin)) {
        delete host;
        return nullptr;
    }
    return host;
}

bool CScrollSkinHost::Attach(CWnd& target, HBITMAP skin) {
    m_skin = skin;
    if (const int cell = CBitmapScrollBar::CellOf(skin); cell > 0) barWidth = cell;
    CWnd* parent = target.GetParent();
    CRect place;
    target.GetWindowRect(&place);
    parent->ScreenToClient(&place);
    const DWORD exStyle = (target.GetExStyle() & WS_EX_TOOLWINDOW) ? WS_EX_TOOLWINDOW | WS_EX_TOPMOST : 0;
    const DWORD style = WS_CHILD | (target.GetStyle() & WS_VISIBLE);
    if (!CreateEx(exStyle, L"SkinScrollBarFrame", L"SkinScrollBarFrame", style, place, parent,
                  static_cast<UINT>(target.GetDlgCtrlID())))
        return false;
    m_horizontal.Create(WS_CHILD | SBS_HORZ, CRect(0, 0, barWidth, barWidth), this, IDC_HORIZONTAL);
    m_vertical.Create(WS_CHILD | SBS_VERT, CRect(0, 0, barWidth, barWidth), this, IDC_VERTICAL);
    m_horizontal.SetBitmap(skin);
    m_vertical.SetBitmap(skin);
    m_target = target.m_hWnd;
    target.SetParent(this);
    target.MoveWindow(0, 0, place.Width(), place.Height());
    ScrollArea::HideOwnBars(m_target);
    const HWND self = m_hWnd;
    ScrollArea::Watch(m_target, [self] {
        if (auto* host = dynamic_cast<CScrollSkinHost*>(HandleTable::Find(self))) host->OnTargetScrolled();
    });
    SetTimer(TIMER_FOLLOW, FOLLOW_MS);
    LayOut();
    return true;
}

CWnd* CScrollSkinHost::Target() const { return HandleTable::Find(m_target); }

// ----------------------------------------------------------------- messages

LRESULT CScrollSkinHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (reinterpret_cast<HWND>(lParam) == m_horizontal.m_hWnd || reinterpret_cast<HWND>(lParam) == m_vertical.m_hWnd) {
                OnBarScroll(message, wParam);
                return 0;
            }
            break;
        case WM_NOTIFY:
        case WM_COMMAND:
            // The target's news are its first parent's.
            if (CWnd* parent = GetParent()) return parent->SendMessage(message, wParam, lParam);
            return 0;
        case WM_LAYOUT: LayOut(); return 0;
        default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CScrollSkinHost::OnBarScroll(UINT message, WPARAM wParam) {
    CWnd* target = Target();
    if (!target) return;
    updating = true;
    target->SendMessage(message, wParam, 0);
    updating = false;
    if (LOWORD(wParam) == SB_THUMBTRACK) return;
    Follow(message == WM_VSCROLL ? m_vertical : m_horizontal, message == WM_VSCROLL ? SB_VERT : SB_HORZ);
}

void CScrollSkinHost::OnTargetScrolled() {
    if (updating) return;
    const bool vertical = ScrollArea::Overflows(m_target, SB_VERT);
    const bool horizontal = ScrollArea::Overflows(m_target, SB_HORZ);
    if (vertical != (m_vertical.IsWindowVisible() != FALSE) || horizontal != (m_horizontal.IsWindowVisible() != FALSE)) {
        PostMessage(WM_LAYOUT);
        return;
    }
    if (!m_vertical.IsDragging()) Follow(m_vertical, SB_VERT);
    if (!m_horizontal.IsDragging()) Follow(m_horizontal, SB_HORZ);
}

void CScrollSkinHost::Follow(CBitmapScrollBar& bar, int which) {
    SCROLLINFO theirs;
    theirs.fMask = SIF_ALL;
    if (!ScrollArea::GetInfo(m_target, which, &theirs)) return;
    if (SameState(theirs, bar.Info())) return;
    theirs.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    bar.SetScrollInfo(&theirs, TRUE);
}

void CScrollSkinHost::OnTimer(UINT_PTR id) {
    if (id != TIMER_FOLLOW) return CWnd::OnTimer(id);
    if (!Target()) {
        DestroyWindow();
        return;
    }
    for (auto [bar, which] : {std::pair{&m_vertical, SB_VERT}, std::pair{&m_horizontal, SB_HORZ}})
        if (bar->IsWindowVisible() && !bar->IsDragging()) Follow(*bar, which);
}

// ------------------------------------------------------------------ layout

void CScrollSkinHost::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (cx != 0 && cy != 0) LayOut();
}

// A bar along each edge where the content overflows; a content that fits
// shows none. The target fills the rest.
void CScrollSkinHost::LayOut() {
    CWnd* target = Target();
    if (!target || !m_vertical.m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    updating = true;
    const bool vertical = ScrollArea::Overflows(m_target, SB_VERT);
    const int right = client.right - (vertical ? barWidth : 0);
    target->MoveWindow(0, 0, right, client.bottom);
    const bool horizontal = ScrollArea::Overflows(m_target, SB_HORZ);
    const int bottom = client.bottom - (horizontal ? barWidth : 0);
    target->MoveWindow(0, 0, right, bottom);
    m_vertical.MoveWindow(right, 0, barWidth, bottom);
    m_horizontal.MoveWindow(0, bottom, right, barWidth);
    m_vertical.ShowWindow(vertical ? SW_SHOW : SW_HIDE);
    m_horizontal.ShowWindow(horizontal ? SW_SHOW : SW_HIDE);
    corner = vertical && horizontal ? 2 : 0;
    updating = false;
    Follow(m_vertical, SB_VERT);
    Follow(m_horizontal, SB_HORZ);
    Invalidate();
}

void CScrollSkinHost::OnPaint() {
    CPaintDC dc(this);
    if (corner != 2 || !m_skin) return;
    CRect client;
    GetClientRect(&client);
    const CRect square(CPoint(client.right - barWidth, client.bottom - barWidth), CSize(barWidth, barWidth));
    CBitmapScrollBar::DrawSkinCell(dc, m_skin, square, kCornerColumn, CBitmapScrollBar::ROW_NORMAL);
}

void CScrollSkinHost::PostNcDestroy() { delete this; }
