#pragma once
// Tool tips for windows: the text the desktop shows while the mouse rests on
// a tool. The tips are drawn by the desktop's own tool-tip window, so this
// control has no window of its own. Left alone, a tool's tip shows after the
// desktop's hover delay; an owner that relays its mouse moves (RelayEvent)
// has the tip shown once the pointer rested for the initial delay (at once
// for 0). TTS_ALWAYSTIP shows tips over windows that are not active too.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "CString.h"
#include "CWnd.h"

class QTimer;

class CToolTipCtrl {
public:
    CToolTipCtrl();
    ~CToolTipCtrl();
    CToolTipCtrl(const CToolTipCtrl&) = delete;
    CToolTipCtrl& operator=(const CToolTipCtrl&) = delete;

    BOOL Create(CWnd* parent, DWORD style = 0);
    // Hides the tip and forgets every tool.
    void DestroyToolTip();
    bool IsCreated() const { return created_; }

    // An empty text shows no tip.
    BOOL AddTool(CWnd* tool, LPCTSTR text);
    void UpdateTipText(LPCTSTR text, CWnd* tool);
    // An inactive control shows no tips.
    void Activate(BOOL active);
    // Only the initial delay is kept: TTDT_INITIAL, or TTDT_AUTOMATIC, which
    // sets it with the others.
    void SetDelayTime(DWORD duration, int milliseconds);
    void SetDelayTime(UINT automatic) { SetDelayTime(TTDT_AUTOMATIC, static_cast<int>(automatic)); }
    void SetTipTextColor(COLORREF colour);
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
    void ShowAfterDelay(HWND tool, POINT at);
    QString TipText(const CString& text) const;

    std::vector<Tool> tools_;
    bool created_ = false;
    bool active_ = true;
    bool alwaysTip_ = false;
    int initialDelay_ = -1;  // -1: the desktop's own
    int maxWidth_ = -1;
    std::optional<COLORREF> textColour_;
    // Restarted by each relayed move; shows the tip where the pointer rested.
    std::unique_ptr<QTimer> delay_;
    HWND restingOn_ = nullptr;
    POINT restingAt_{};
};
