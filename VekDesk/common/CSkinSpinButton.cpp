/*
 * Keeps its own copy of the position, range and range state, reads them from the control in Init,
 * and updates them from each UDN_DELTAPOS reflected back to it. Painting works from that copy: the
 * background picture is stretched over the client area, then a vertical control gets the system's
 * two scroll arrows and a horizontal one gets the two skin arrows. Init runs on attachment and
 * again whenever the range or the buddy changes. A number typed into a buddy edit becomes a
 * delta-pos notification of its own, so it is clamped the same way and reaches the parent the same
 * way.
 */
#include "common/CSkinSpinButton.h"

#include <algorithm>
#include <cwchar>

#include "CEdit.h"
#include "CPaintDC.h"

namespace {

// The cells of an arrow picture, 18 x 18 each.
const CRect kNormalCell(20, 1, 38, 19);
// Source rectangles inside each arrow picture. DrawArrows uses kEndCell at the matching end of the
// range and kNormalCell otherwise.
const CRect kEndCell(1, 1, 19, 19);
const CRect kBackgroundPart(0, 0, 64, 27);
// No-break spaces are removed from the buddy's text before it is parsed as a number.
constexpr wchar_t kNoBreakSpace = 0x00A0;

// The old picture is dropped first. If the load fails, that picture stays empty, and StretchBitmap
// then skips it.
void LoadPicture(CBitmap& picture, const CString& path) {
    picture.DeleteObject();
    picture.LoadFromFile(path);
}

void StretchBitmap(CDC& dc, const CBitmap& picture, const CRect& destination, const CRect& source) {
    if (picture.GetSafeHandle()) dc.DrawBitmap(picture, destination, source);
}

}  // namespace

void CSkinSpinButton::SetBitmaps(const CString& left, const CString& right, const CString& background) {
    LoadPicture(m_left, left);
    LoadPicture(m_right, right);
    LoadPicture(m_background, background);
}

void CSkinSpinButton::OnAttached() {
    CSpinButtonCtrl::OnAttached();
    Init();
}

void CSkinSpinButton::Init() {
    // The buddy is read before the UDS_WRAP check, so it is current even when the control is left
    // to the system.
    m_hBuddy = reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY));
    const DWORD style = GetStyle();
    // With UDS_WRAP, the rest is skipped: painting and delta handling then go to the system's own
    // code.
    if (style & UDS_WRAP) {
        m_bSkinned = false;
        return;
    }
    m_align = (style & UDS_ALIGNRIGHT) ? ALIGN_RIGHT : (style & UDS_ALIGNLEFT) ? ALIGN_LEFT : ALIGN_NONE;
    m_bVertical = !(style & UDS_HORZ);
    int first = 0;
    int second = 0;
    GetRange32(first, second);
    // A range may be given high-to-low. For example, (10, 0) gives min 0, max 10 and reversed.
    // Equal ends also count as reversed.
    m_bReversed = first >= second;
    m_min = std::min(first, second);
    m_max = std::max(first, second);
    GetClientRect(&m_rcClient);
    m_pos = GetPos32();
    // A position outside the range is taken as the minimum.
    if (m_pos < m_min || m_pos > m_max) m_pos = m_min;
    m_rangeState = RangeStateOf(m_pos);
    // Only a buddy that already has a permanent CEdit object counts as an edit for typed numbers.
    m_bBuddyIsEdit = dynamic_cast<CEdit*>(CWnd::FromHandlePermanent(m_hBuddy)) != nullptr;
    Invalidate();
}

int CSkinSpinButton::RangeStateOf(int position) const {
    // Equal ends are tested first, so a one-value range is never reported as AT_MAX or AT_MIN.
    if (m_min == m_max) return MIN_IS_MAX;
    if (position == m_max) return AT_MAX;
    if (position == m_min) return AT_MIN;
    return INSIDE;
}

LRESULT CSkinSpinButton::OnDeltaPos(const NMUPDOWN& change) {
    if (!m_bSkinned) return 0;
    // Example with range 0..10: at 9 with a delta of +3 the result clamps to 10. Another step at
    // 10 gives 10 == m_pos and is refused with 1, so the parent never hears of it.
    const int next = std::clamp(change.iPos + change.iDelta, m_min, m_max);
    if (next == m_pos) return 1;
    m_rangeState = RangeStateOf(next);
    m_pos = next;
    Invalidate();
    return 0;
}

BOOL CSkinSpinButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Every other reflected message, and any notification other than UDN_DELTAPOS, goes to the
    // base class.
    if (message != WM_NOTIFY || !header || header->code != UDN_DELTAPOS)
        return CSpinButtonCtrl::OnChildNotify(message, wParam, lParam, result);
    *result = OnDeltaPos(*reinterpret_cast<const NMUPDOWN*>(lParam));
    // A refused step stays here; an allowed one is the parent's to see too.
    return *result != 0;
}

void CSkinSpinButton::OnBuddyTextChanged() {
    if (!m_bBuddyIsEdit) return;
    CWnd* buddy = CWnd::FromHandlePermanent(m_hBuddy);
    if (!buddy) return;
    CString text;
    buddy->GetWindowText(text);
    text.Remove(kNoBreakSpace);
    NMUPDOWN typed;
    // wcstol stops at the first non-digit, and text with no digits gives 0. The delta is 0, so the
    // clamped iPos becomes the position as it is.
    typed.iPos = static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
    typed.iDelta = 0;
    typed.hdr.hwndFrom = m_hWnd;
    typed.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    typed.hdr.code = UDN_DELTAPOS;
    LRESULT ignored = 0;
    // If OnDeltaPos refuses because the position is unchanged, the parent is not told. Otherwise
    // the parent gets the same notification that a click would have sent.
    if (OnChildNotify(WM_NOTIFY, typed.hdr.idFrom, reinterpret_cast<LPARAM>(&typed), &ignored)) return;
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_NOTIFY, typed.hdr.idFrom, reinterpret_cast<LPARAM>(&typed));
}

LRESULT CSkinSpinButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The base class handles the message first, so that Init reads the range or buddy that was
    // just set.
    const LRESULT result = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
    switch (message) {
        case UDM_SETRANGE:
        case UDM_SETRANGE32: Init(); break;
        case UDM_SETBUDDY:
            Init();
            // Places the spin button directly after its buddy in the z-order, without moving or
            // resizing it.
            if (CWnd* buddy = CWnd::FromHandlePermanent(m_hBuddy)) SetWindowPos(buddy, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
            break;
        default: break;
    }
    return result;
}

void CSkinSpinButton::OnLButtonUp(UINT flags, CPoint point) {
    // The control is repainted at once, before the base class handles the button release.
    Invalidate(TRUE);
    UpdateWindow();
    CSpinButtonCtrl::OnLButtonUp(flags, point);
}

void CSkinSpinButton::OnPaint() {
    if (!m_bSkinned) {
        Default();
        return;
    }
    CPaintDC dc(this);
    // The client rectangle is read again on each paint, since the control may have been resized
    // after Init.
    GetClientRect(&m_rcClient);
    StretchBitmap(dc, m_background, m_rcClient, kBackgroundPart);
    CRect area = m_rcClient;
    // With a buddy and an alignment, 4 px are taken off the top, the bottom and the side the
    // control is aligned to.
    if (m_hBuddy && m_align != ALIGN_NONE) {
        area.top += 4;
        area.bottom -= 4;
        if (m_align == ALIGN_RIGHT) area.right -= 4;
        else area.left += 4;
    }
    if (m_bVertical)
        DrawUpDown(dc, area);
    else
        DrawArrows(dc, area);
}

// The desktop's own scroll arrows, up in the upper half, down in the lower.
void CSkinSpinButton::DrawUpDown(CDC& dc, CRect area) const {
    CRect upper = area;
    upper.bottom = area.top + area.Height() / 2;
    CRect lower = area;
    lower.top = upper.bottom;
    dc.DrawFrameControl(&upper, DFC_SCROLL, DFCS_SCROLLUP);
    dc.DrawFrameControl(&lower, DFC_SCROLL, DFCS_SCROLLDOWN);
}

void CSkinSpinButton::DrawArrows(CDC& dc, CRect area) const {
    const int width = area.Width();
    // The arrow rectangles use the width, not area.left. For an area of (0, 0, 60, 24), left is
    // (5, 5, 21, 19) and right is (38, 5, 54, 19).
    const CRect left(area.left + 5, area.top + 5, width / 2 - 9, area.bottom - 5);
    const CRect right(width / 2 + 8, area.top + 5, width - 6, area.bottom - 5);
    // The end-of-range cells are used only when the range runs low-to-high.
    const bool atEnds = !m_bReversed;
    StretchBitmap(dc, m_left, left, atEnds && m_rangeState == AT_MIN ? kEndCell : kNormalCell);
    StretchBitmap(dc, m_right, right, atEnds && m_rangeState == AT_MAX ? kEndCell : kNormalCell);
}
