/*
 * Shapes the gate windows: clips a window to a rounded rectangle sized from its client area, and
 * tests screen points against a caption band along its top.
 */
#include "GateWindowShape.h"

#include "CRgn.h"
#include "CWnd.h"

namespace {
constexpr int CORNER = 7;
}  // namespace

void GateWindowShape::RoundCorners(CWnd& window) {
    CRect client;
    window.GetClientRect(&client);
    CRgn region;
    // A region's right and bottom edges are left out of it, hence the +1 on each.
    region.CreateRoundRectRgn(0, 0, client.Width() + 1, client.Height() + 1, CORNER, CORNER);
    window.SetWindowRgn(region, TRUE);
}

bool GateWindowShape::IsInCaption(const CWnd& window, CPoint screenPoint) {
    CRect rect;
    window.GetWindowRect(&rect);
    rect.bottom = rect.top + CAPTION_HEIGHT;
    return rect.PtInRect(screenPoint);
}
