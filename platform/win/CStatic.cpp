/*
 * Shows text or a bitmap on a QLabel, setting alignment, wrapping and the etched line from the
 * style once the window is attached, and turns clicks into STN_ notifications only under
 * SS_NOTIFY.
 */
#include "CStatic.h"

#include <QLabel>
#include <QPixmap>

#include "CBitmap.h"
#include "WndWidget.h"

QWidget* CStatic::CreateWidget(QWidget* parent, DWORD) { return new WndWidget<QLabel>(parent); }

void CStatic::OnAttached() {
    auto* label = qobject_cast<QLabel*>(GetWidget());
    if (!label) return;
    // The type bits say how text lines up; a picture always sits at the top left.
    const DWORD type = GetStyle() & SS_TYPEMASK;
    label->setAlignment((type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignTop);
    label->setWordWrap(true);
    if (type == SS_ETCHEDHORZ) label->setFrameStyle(QFrame::HLine | QFrame::Sunken);
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
    const HBITMAP previous = bitmap_;
    bitmap_ = bitmap;
    // The handle is kept even without a label; when CBitmap::ImageOf finds no image, the label's
    // picture is cleared.
    if (auto* label = qobject_cast<QLabel*>(GetWidget())) {
        const QImage* image = CBitmap::ImageOf(bitmap);
        label->setPixmap(image ? QPixmap::fromImage(*image) : QPixmap());
    }
    return previous;
}

void CStatic::SetWindowText(LPCTSTR text) {
    if (auto* label = qobject_cast<QLabel*>(GetWidget())) label->setText(QString::fromWCharArray(text ? text : L""));
}

void CStatic::GetWindowText(CString& text) const {
    const auto* label = qobject_cast<QLabel*>(GetWidget());
    text = label ? CString(label->text().toStdWString()) : CString();
}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CWnd::DefWindowProc(message, wParam, lParam);
    // The base procedure always runs first; without SS_NOTIFY its hit-test answer is replaced so
    // the click falls through.
    if (message == WM_NCHITTEST && !(GetStyle() & SS_NOTIFY)) return HTTRANSPARENT;
    // A click is reported on button release.
    if (message == WM_LBUTTONUP && (GetStyle() & SS_NOTIFY)) NotifyParent(STN_CLICKED);
    if (message == WM_LBUTTONDBLCLK && (GetStyle() & SS_NOTIFY)) NotifyParent(STN_DBLCLK);
    return result;
}
