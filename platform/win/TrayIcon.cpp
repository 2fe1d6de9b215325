/*
 * Shows the tray icon through QSystemTrayIcon and turns its activations into the owner's callback
 * message, posted with the mouse message as lParam. The picture and tip reach the icon only once
 * Add has made it; before that only hasPicture_ and tip_ change.
 */
#include "TrayIcon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "CBitmap.h"
#include "CWnd.h"

namespace {

LPARAM MouseMessageOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Context: return WM_RBUTTONUP;
        case QSystemTrayIcon::DoubleClick: return WM_LBUTTONDBLCLK;
        // Single clicks, middle clicks and unknown reasons all report a left-button release.
        default: return WM_LBUTTONUP;
    }
}

}  // namespace

TrayIcon::TrayIcon() = default;

TrayIcon::~TrayIcon() = default;

void TrayIcon::Add(CWnd* owner, UINT callbackMessage) {
    // Each Add makes a new icon, replacing any earlier one.
    icon_ = std::make_unique<QSystemTrayIcon>();
    const HWND target = owner ? owner->m_hWnd : nullptr;
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                     [target, callbackMessage](QSystemTrayIcon::ActivationReason reason) {
                         ::PostMessage(target, callbackMessage, 0, MouseMessageOf(reason));
                     });
    if (QSystemTrayIcon::isSystemTrayAvailable()) icon_->show();
}

void TrayIcon::SetPicture(const CBitmap& picture) {
    const QImage* image = picture.Image();
    hasPicture_ = image && !image->isNull();
    if (icon_) icon_->setIcon(hasPicture_ ? QIcon(QPixmap::fromImage(*image)) : QIcon());
}

void TrayIcon::SetTip(const CString& tip) {
    tip_ = tip;
    if (icon_) icon_->setToolTip(QString::fromWCharArray(tip.GetString()));
}
