#pragma once
// The page pop-ups on the desktop, found by caption, and what they show.
#include <QUrl>
#include <vector>

class CHtmlDlg;

class PagePopups {
public:
    // The shown page pop-ups with that caption.
    static std::vector<CHtmlDlg*> Shown(const wchar_t* caption);
    // The address a pop-up was sent to, as the browser took it.
    static QUrl AddressOf(CHtmlDlg* popup);
    // Destroys every pop-up with one of these captions.
    static void CloseAll(std::initializer_list<const wchar_t*> captions);
};
