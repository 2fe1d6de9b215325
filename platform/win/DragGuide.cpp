/*
 * Makes the overlay on the first Toggle and passes each line to it; Clear schedules the overlay's
 * deletion, so the next Toggle makes a new one.
 */
#include "DragGuide.h"

#include "CWnd.h"
#include "DragGuideOverlay.h"

DragGuide::~DragGuide() { Clear(); }

bool DragGuide::Toggle(CWnd& window, CPoint from, CPoint to) {
    if (!overlay_) {
        CWnd* top = window.GetTopLevelParent();
        if (!top || !top->GetWidget()) return false;
        overlay_ = new DragGuideOverlay(top->GetWidget());
    }
    overlay_->Toggle(QLine(from.x, from.y, to.x, to.y));
    return true;
}

void DragGuide::Clear() {
    // The QPointer turns null by itself if the top-level window deletes the overlay first.
    if (overlay_) overlay_->deleteLater();
    overlay_ = nullptr;
}
