#include "common/CScrollSkinHost.h"

#include "CPaintDC.h"
#include "HandleTable.h"
#include "ScrollArea.h"

namespace {

constexpr int kCornerColumn = 7;
// The corner square's cell row: the right corner's and the left corner's.
constexpr int kRightCornerRow = 0;
constexpr int kLeftCornerRow = 1;
// The system's colours of a thin border and of the two rings of a sunken edge.
constexpr COLORREF kBorderLine = RGB(0, 0, 0);
constexpr COLORREF kEdgeShadow = RGB(160, 160, 160);
constexpr COLORREF kEdgeHighlight = RGB(255, 255, 255);
constexpr COLORREF kEdgeDarkShadow = RGB(105, 105, 105);
constexpr COLORREF kEdgeLight = RGB(227, 227, 227);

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
    if (!CreateInPlaceOf(target)) return false;
    m_horizontal.Create(WS_CHILD | SBS_HORZ, CRect(0, 0, barWidth, barWidth), this, IDC_HORIZONTAL);
    m_vertical.Create(WS_CHILD | SBS_VERT, CRect(0, 0, barWidth, barWidth), this, IDC_VERTICAL);
    m_horizontal.SetBitmap(skin);
    m_vertical.SetBitmap(skin);
    m_target = target.m_hWnd;
    target.SetParent(this);
    ScrollArea::HideOwnBars(m_target);
    WatchTarget(target);
    SetTimer(TIMER_FOLLOW, FOLLOW_MS);
    LayOut();
    return true;
}

bool CScrollSkinHost::CreateInPlaceOf(CWnd& target) {
    CWnd* parent = target.GetParent();
    CRect place;
    target.GetWindowRect(&place);
    parent->ScreenToClient(&place);
    const DWORD exStyle = (target.GetExStyle() & WS_EX_TOOLWINDOW) ? WS_EX_TOOLWINDOW | WS_EX_TOPMOST : 0;
    const DWORD style = WS_CHILD | (target.GetStyle() & WS_VISIBLE);
    const DWORD border = target.GetStyle() & WS_BORDER;
    const DWORD edge = target.GetExStyle() & WS_EX_CLIENTEDGE;
    if (!CreateEx(exStyle | edge, L"SkinScrollBarFrame", L"SkinScrollBarFrame", style | border, place, parent,
                  static_cast<UINT>(target.GetDlgCtrlID())))
        return false;
    // The host draws the border round the target and its bars.
    target.ModifyStyle(border, 0);
    target.ModifyStyleEx(edge, 0);
    m_border = (border ? GetSystemMetrics(SM_CXBORDER) : 0) + (edge ? GetSystemMetrics(SM_CXEDGE) : 0);
    return true;
}

// The bars follow the target's scrolling, and the host goes when the target
// is destroyed. A filter the target had before still sees every message.
void CScrollSkinHost::WatchTarget(CWnd& target) {
    const HWND self = m_hWnd;
    ScrollArea::Watch(m_target, [self] {
        if (auto* host = dynamic_cast<CScrollSkinHost*>(HandleTable::Find(self))) host->OnTargetScrolled();
    });
    m_targetFilter = target.SetMessageFilter(nullptr);
    target.SetMessageFilter([self, before = m_targetFilter](UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        if (message == WM_DESTROY)
            if (auto* host = dynamic_cast<CScrollSkinHost*>(HandleTable::Find(self))) host->Detach();
        return before && before(message, wParam, lParam, result);
    });
}

void CScrollSkinHost::Detach() {
    CWnd* target = Target();
    CWnd* parent = GetParent();
    if (target && parent) {
        CRect place;
        GetWindowRect(&place);
        parent->ScreenToClient(&place);
        target->SetMessageFilter(std::move(m_targetFilter));
        target->SetParent(parent);
        target->MoveWindow(&place);
    }
    m_target = nullptr;
    DestroyWindow();
}

CWnd* CScrollSkinHost::Target() const { return HandleTable::Find(m_target); }

// The target shows a bar where its content overflows, and always where its
// style asks for one.
bool CScrollSkinHost::ShowsBar(int which) const {
    const CWnd* target = Target();
    const DWORD style = which == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    return ScrollArea::Overflows(m_target, which) || (target && (target->GetStyle() & style));
}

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
    const bool vertical = ShowsBar(SB_VERT);
    const bool horizontal = ShowsBar(SB_HORZ);
    if (vertical != (m_vertical.IsWindowVisible() != FALSE) || horizontal != (m_horizontal.IsWindowVisible() != FALSE)) {
        PostMessage(WM_LAYOUT);
        return;
    }
    if (!m_vertical.IsDragging()) Follow(m_vertical, SB_VERT);
    if (!m_horizontal.IsDragging()) Follow(m_horizontal, SB_HORZ);
}

// A bar is enabled only while the range reaches past the page.
void CScrollSkinHost::Follow(CBitmapScrollBar& bar, int which) {
    SCROLLINFO theirs;
    theirs.fMask = SIF_ALL;
    if (!ScrollArea::GetInfo(m_target, which, &theirs)) return;
    bar.EnableWindow(theirs.nMax >= static_cast<int>(theirs.nPage));
    if (SameState(theirs, bar.Info())) return;
    theirs.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    bar.SetScrollInfo(&theirs, TRUE);
}

void CScrollSkinHost::OnTimer(UINT_PTR id) {
    if (id != TIMER_FOLLOW) return CWnd::OnTimer(id);
    for (auto [bar, which] : {std::pair{&m_vertical, SB_VERT}, std::pair{&m_horizontal, SB_HORZ}})
        if (bar->IsWindowVisible() && !bar->IsDragging()) Follow(*bar, which);
}

// ------------------------------------------------------------------ layout

void CScrollSkinHost::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (cx != 0 && cy != 0) LayOut();
}

// A bar along each edge where the target shows one, the vertical one on the
// left for a target that asks for it; the target fills the rest, inside the
// border.
void CScrollSkinHost::LayOut() {
    CWnd* target = Target();
    if (!target || !m_vertical.m_hWnd) return;
    CRect inner;
    GetClientRect(&inner);
    inner.DeflateRect(m_border, m_border);
    const bool left = (target->GetExStyle() & WS_EX_LEFTSCROLLBAR) != 0;
    updating = true;
    const bool vertical = ShowsBar(SB_VERT);
    CRect content = inner;
    if (vertical && left) content.left += barWidth;
    if (vertical && !left) content.right -= barWidth;
    target->MoveWindow(&content);
    const bool horizontal = ShowsBar(SB_HORZ);
    if (horizontal) content.bottom -= barWidth;
    target->MoveWindow(&content);
    m_vertical.MoveWindow(left ? inner.left : content.right, inner.top, barWidth, content.Height());
    m_horizontal.MoveWindow(content.left, content.bottom, content.Width(), barWidth);
    m_vertical.ShowWindow(vertical ? SW_SHOW : SW_HIDE);
    m_horizontal.ShowWindow(horizontal ? SW_SHOW : SW_HIDE);
    corner = vertical && horizontal ? (left ? 1 : 2) : 0;
    updating = false;
    Follow(m_vertical, SB_VERT);
    Follow(m_horizontal, SB_HORZ);
    Invalidate();
}

void CScrollSkinHost::OnPaint() {
    CPaintDC dc(this);
    PaintBorder(dc);
    if (corner == 0 || !m_skin) return;
    CRect inner;
    GetClientRect(&inner);
    inner.DeflateRect(m_border, m_border);
    const int x = corner == 2 ? inner.right - barWidth : inner.left;
    const CRect square(CPoint(x, inner.bottom - barWidth), CSize(barWidth, barWidth));
    CBitmapScrollBar::DrawSkinCell(dc, m_skin, square, kCornerColumn, corner == 2 ? kRightCornerRow : kLeftCornerRow);
}

// As the system draws them: a line for WS_BORDER, inside it a sunken edge
// two pixels deep for WS_EX_CLIENTEDGE.
void CScrollSkinHost::PaintBorder(CDC& dc) const {
    CRect edge;
    GetClientRect(&edge);
    if (GetStyle() & WS_BORDER) {
        dc.Draw3dRect(&edge, kBorderLine, kBorderLine);
        edge.DeflateRect(1, 1);
    }
    if (GetExStyle() & WS_EX_CLIENTEDGE) {
        dc.Draw3dRect(&edge, kEdgeShadow, kEdgeHighlight);
        edge.DeflateRect(1, 1);
        dc.Draw3dRect(&edge, kEdgeDarkShadow, kEdgeLight);
    }
}

// Its own window going (with its parent) leaves the target's messages to the
// target alone.
void CScrollSkinHost::OnDestroy() {
    if (CWnd* target = Target()) target->SetMessageFilter(std::move(m_targetFilter));
    m_target = nullptr;
    CWnd::OnDestroy();
}

void CScrollSkinHost::PostNcDestroy() { delete this; }
