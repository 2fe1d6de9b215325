#pragma once
// The program's icon in the desktop's notification area: a picture and a
// tip. Clicks on it reach the owner window as the callback message, with the
// mouse message in lParam (WM_LBUTTONUP, WM_RBUTTONUP, WM_LBUTTONDBLCLK), as
// the shell tells a program of its tray icon.
#include <memory>

#include "CString.h"
#include "WinDefs.h"

class CBitmap;
class CWnd;
class QSystemTrayIcon;

class TrayIcon {
public:
    TrayIcon();
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Shows the icon where the desktop has a notification area.
    void Add(CWnd* owner, UINT callbackMessage);
    // A picture without an image shows an empty icon.
    void SetPicture(const CBitmap& picture);
    void SetTip(const CString& tip);

    const CString& GetTip() const { return tip_; }
    bool HasPicture() const { return hasPicture_; }

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
    CString tip_;
    bool hasPicture_ = false;
};
