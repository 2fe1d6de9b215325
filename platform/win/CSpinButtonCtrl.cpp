/*
 * Keeps range, position and buddy in fields that the UDM cases of DefWindowProc read and write, so
 * the typed wrappers go through SendMessage. A left click picks a direction with DeltaAt, and Step
 * asks, moves, repaints and reports the position.
 */
#include "CSpinButtonCtrl.h"

#include <QLineEdit>
#include <algorithm>

#include "ControlFactory.h"
#include "HandleTable.h"
#include "NotifyMessage.h"
#include "SpinWidget.h"

namespace {

const bool spinRegistered = ControlFactory::Register<CSpinButtonCtrl>(L"msctls_updown32");

}  // namespace

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"msctls_updown32", nullptr, style, rect, parent, id);
}

CSpinButtonCtrl::~CSpinButtonCtrl() { DetachBuddy(); }

QWidget* CSpinButtonCtrl::CreateWidget(QWidget* parent, DWORD style) {
    return new SpinWidget(parent, (style & UDS_HORZ) != 0);
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) {
    SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
    const LRESULT previous = SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr));
    return CWnd::FromHandle(reinterpret_cast<HWND>(previous));
}

int CSpinButtonCtrl::DeltaAt(CPoint point) const {
    CRect client;
    GetClientRect(&client);
    // A vertical control steps up from its upper half: with a client height of 20, y 5 gives +1
    // and y 10 gives -1.
    if (GetStyle() & UDS_HORZ) return point.x < client.Width() / 2 ? -1 : 1;
    return point.y < client.Height() / 2 ? 1 : -1;
}

void CSpinButtonCtrl::Step(int delta) {
    // The handle is kept because the notification's handler may destroy this control; if it did,
    // or answered non-zero, nothing moves.
    const HWND self = m_hWnd;
    NMUPDOWN change;
    change.iPos = pos_;
    change.iDelta = delta;
    if (SendNotify(*this, change.hdr, UDN_DELTAPOS) != 0 || !HandleTable::IsLive(self)) return;
    int next = pos_ + change.iDelta;
    if (GetStyle() & UDS_WRAP) {
        // With UDS_WRAP, passing one end jumps to the other: range 0..10 at 10 stepped +1 gives
        // 11, then 0.
        if (next > upper_) next = lower_;
        if (next < lower_) next = upper_;
    }
    pos_ = std::clamp(next, lower_, upper_);
    Invalidate();
    const UINT scroll = (GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    // The parent gets the position in 16 bits in wParam's high word, and this control's handle in
    // lParam.
    if (CWnd* parent = GetParent())
        parent->SendMessage(scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos_)), reinterpret_cast<LPARAM>(self));
}

LRESULT CSpinButtonCtrl::AttachBuddy(HWND buddy) {
    const HWND previous = buddy_;
    DetachBuddy();
    buddy_ = buddy;
    CWnd* window = HandleTable::Find(buddy);
    if (auto* edit = window ? qobject_cast<QLineEdit*>(window->GetWidget()) : nullptr) {
        const HWND self = m_hWnd;
        // Only a QLineEdit buddy is watched; the lambda captures the handle, not this, and looks
        // the control up on each change.
        buddyWatch_ = QObject::connect(edit, &QLineEdit::textChanged, [self] {
            if (auto* spin = HandleTable::FindAs<CSpinButtonCtrl>(self)) spin->OnBuddyTextChanged();
        });
    }
    return reinterpret_cast<LRESULT>(previous);
}

void CSpinButtonCtrl::DetachBuddy() {
    QObject::disconnect(buddyWatch_);
    buddy_ = nullptr;
}

LRESULT CSpinButtonCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN: Step(DeltaAt(CPoint(lParam))); return 0;
        case WM_LBUTTONDBLCLK: return 0;
        // The 16-bit form packs upper in the low word and lower in the high word, both signed:
        // MAKELPARAM(100, -5) sets lower -5 and upper 100.
        case UDM_SETRANGE:
            SendMessage(UDM_SETRANGE32, static_cast<short>(HIWORD(lParam)), static_cast<short>(LOWORD(lParam)));
            return 0;
        case UDM_GETRANGE: return MAKELPARAM(static_cast<WORD>(upper_), static_cast<WORD>(lower_));
        case UDM_SETRANGE32:
            lower_ = static_cast<int>(wParam);
            upper_ = static_cast<int>(lParam);
            return 0;
        case UDM_GETRANGE32:
            if (wParam) *reinterpret_cast<int*>(wParam) = lower_;
            if (lParam) *reinterpret_cast<int*>(lParam) = upper_;
            return 0;
        case UDM_SETPOS:
        case UDM_SETPOS32: {
            const int previous = pos_;
            // Clamping between the smaller and the larger end accepts a reversed range: lower 10,
            // upper 0 and 20 wanted gives 10.
            const int wanted = message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
            pos_ = std::clamp(wanted, std::min(lower_, upper_), std::max(lower_, upper_));
            Invalidate();
            return previous;
        }
        case UDM_GETPOS: return static_cast<WORD>(pos_);
        case UDM_GETPOS32: return pos_;
        case UDM_SETBUDDY: return AttachBuddy(reinterpret_cast<HWND>(wParam));
        // A buddy that has since been destroyed answers null.
        case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(HandleTable::IsLive(buddy_) ? buddy_ : nullptr);
        default: return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
