#pragma once
// A scroll bar control as a window of its own, with the scroll state of the
// Windows API. The control keeps no look: a class that derives from it
// paints it and answers SBM_SETSCROLLINFO and SBM_GETSCROLLINFO; a scroll
// request its parent leaves alone comes back to it through OnChildNotify.
// ScrollArea reads and drives the scroll state of other windows in the
// same terms.
#include "CWnd.h"

// Which bar of a window.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;

// Scroll requests (WM_HSCROLL, WM_VSCROLL), beside those in WinDefs.h.
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_ENDSCROLL = 8;

constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;

constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

class CScrollBar : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE);
    // Fills what `mask` asks for.
    BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL);

protected:
    void OnAttached() override;
    bool ErasesBackground() const override { return false; }
};
