#pragma once
// The scroll state of a window that scrolls its content (a list, a tree, a
// text box), in the terms of the Windows API: range min .. max, a page, and
// positions min .. max - page + 1. The window's own bars can be turned off
// while its content still scrolls, so that others draw bars for it.
#include <functional>

#include "CScrollBar.h"

class QWidget;

class ScrollArea {
public:
    // False when the window does not scroll its content.
    static bool GetInfo(HWND window, int bar, SCROLLINFO* info);
    // Whether the content overflows along that bar, so that a bar is needed.
    static bool Overflows(HWND window, int bar);
    // The window stops showing bars of its own.
    static void HideOwnBars(HWND window);
    // Runs `changed` whenever the range or the position along either bar
    // changes, for as long as the window lives.
    static void Watch(HWND window, std::function<void()> changed);
    // What WM_HSCROLL and WM_VSCROLL do to a window that scrolls: lines,
    // pages, ends, and the thumb's position (in the high word).
    static void Scroll(QWidget* widget, UINT message, WPARAM request);
};
