/*
 * Tests a screen point against the window rectangle cut down to its top bandHeight rows.
 */
#include "common/CaptionHitTest.h"

#include "CWnd.h"

bool CaptionHitTest::IsInCaption(const CWnd& window, CPoint screenPoint, int bandHeight) {
    CRect rect;
    window.GetWindowRect(&rect);
    rect.bottom = rect.top + bandHeight;
    return rect.PtInRect(screenPoint);
}
