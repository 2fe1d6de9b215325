#pragma once
// The page bridge Comm shown to the scripts of the browsers the client makes,
// for the server's pages only. Every browser is made through here, so every
// server page the client shows (panes, pop-ups, the chat pages' information
// pages) reaches the advised main window.
#include "CWnd.h"

class CHtmlCtrl;

class PageBridge {
public:
    // Makes `browser` in place of the static control `id` of `parent`
    // (CHtmlCtrl::CreateFromStatic) and shows it the bridge. A browser whose
    // bridge cannot be made is still made, its pages see no bridge.
    static BOOL CreateBrowser(CHtmlCtrl& browser, UINT id, CWnd* parent);
    // Creates Comm by class (there is one per process, so the browser reaches
    // the advised main window) and shows it to the browser's pages as "Comm".
    // False, showing nothing, when Comm cannot be created.
    static bool ExposeTo(CHtmlCtrl& browser);
};
