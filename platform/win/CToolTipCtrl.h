#pragma once
// Tool tips for windows: the text the desktop shows while the mouse rests on
// a tool. The tips are drawn by the desktop's own tool-tip window, so this
// control has no window of its own. Left alone, a tool's tip shows after the
// desktop's hover delay; an owner that relays its mouse moves (RelayEvent)
// with an initial delay of 0 has the tip shown at once.
#include <utility>
#include <vector>

#include "CString.h"
#include "CWnd.h"

class CToolTipCtrl {
public:
    BOOL Create(CWnd* parent, DWORD style = 0);
    // Hides the tip and forgets every tool.
    void DestroyToolTip();
    bool IsCreated() const { return created_; }

    // An empty text shows no tip.
    BOOL AddTool(CWnd* tool, LPCTSTR text);
    void UpdateTipText(LPCTSTR text, CWnd* tool);
    // An inactive control shows no tips.
    void Activate(BOOL active);
    // Only TTDT_INITIAL is kept.
    void SetDelayTime(DWORD duration, int milliseconds);
    // A text wider than this wraps; -1 for no limit. Returns the former width.
    int SetMaxTipWidth(int width);
    // Hides the tip on show.
    void Pop();
    void RelayEvent(MSG* msg);

private:
    struct Tool {
        HWND window;
        CString text;
    };
    Tool* Find(HWND window);
    void ApplyTip(const Tool& tool) const;
    void ShowNow(const Tool& tool, POINT at) const;

    std::vector<Tool> tools_;
    bool created_ = false;
    bool active_ = true;
    int initialDelay_ = -1;  // -1: the desktop's own
    int maxWidth_ = -1;
};
