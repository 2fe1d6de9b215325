#pragma once
// One pane of the main window's tab row: the tab button's id, the pane it
// shows, the four colours of the two lines under the tab row while it is
// shown, and the page it loads (empty for the conversation area).
#include "CString.h"
#include "WinDefs.h"

class CWnd;

struct strTabPaneInfo {
    static constexpr int COLOUR_COUNT = 4;

    int tabId = 0;
    CWnd* pane = nullptr;
    COLORREF colours[COLOUR_COUNT] = {};
    CString address;
};
