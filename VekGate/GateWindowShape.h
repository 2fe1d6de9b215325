#pragma once
// The shape both login windows share: rounded corners, and a band along the
// top that drags the window as a caption would.
#include "CPoint.h"

class CWnd;

class GateWindowShape {
public:
    static constexpr int CAPTION_HEIGHT = 30;

    // Rounds the window's corners to its current client size.
    static void RoundCorners(CWnd& window);
    // screenPoint as WM_NCHITTEST carries it.
    static bool IsInCaption(const CWnd& window, CPoint screenPoint);
};
