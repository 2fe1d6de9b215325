#include "CNotifyContent.h"

#include <QPlainTextEdit>
#include <QWidget>

#include "Colour.h"

// Like an edit made without WS_VSCROLL: no scroll bar, and the text starts
// at the control's edge.
void CNotifyContent::SetTextColor(COLORREF colour) {
    auto* edit = qobject_cast<QPlainTextEdit*>(GetWidget());
    if (!edit) return;
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->document()->setDocumentMargin(0);
    edit->setStyleSheet(QStringLiteral("background: transparent; border: none; padding: 0; color: %1;")
                            .arg(Colour::ToQt(colour).name()));
}

LRESULT CNotifyContent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
        if (CWnd* parent = GetParent()) {
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), STN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
        }
        return 0;
    case WM_LBUTTONDBLCLK: return 0;  // its first press was the click
    case WM_SETCURSOR:
        if (!handCursor_) break;
        ::SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    default: break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
