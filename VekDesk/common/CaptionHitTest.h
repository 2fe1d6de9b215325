#pragma once
// The caption band of the skinned windows: a press in the top rows of the
// window rectangle drags the window.
#include "CPoint.h"

class CWnd;

class CaptionHitTest {
public:
    static constexpr int BAND_HEIGHT = 28;

    // screenPoint as WM_NCHITTEST carries it.
    static bool IsInCaption(const CWnd& window, CPoint screenPoint, int bandHeight = BAND_HEIGHT);
};
