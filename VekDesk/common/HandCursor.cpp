/*
 * Sets the hand cursor when a mouse-move message targets one of the listed controls' windows, and
 * leaves the message itself untouched.
 */
#include "common/HandCursor.h"

void HandCursor::ShowOver(const MSG* msg, std::initializer_list<const CWnd*> controls) {
    if (!msg || msg->message != WM_MOUSEMOVE) return;
    for (const CWnd* control : controls) {
        if (msg->hwnd == control->GetSafeHwnd()) {
            ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
            return;
        }
    }
}
