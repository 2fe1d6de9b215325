#pragma once
// Tool tips for windows: the text the desktop shows while the mouse rests on
// a tool. The tips are drawn by the desktop's own tool-tip window, so this
// control has no window of its own.
#include "CWnd.h"

class CToolTipCtrl {
public:
    BOOL Create(CWnd* parent, DWORD style = 0);
    // An empty text shows no tip.
    BOOL AddTool(CWnd* tool, LPCTSTR text);
    void UpdateTipText(LPCTSTR text, CWnd* tool);
};
