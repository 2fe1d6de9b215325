#pragma once
// The moving guide of a divider: lines in inverting ink over the divider's
// top-level window while the mouse drags. Drawing a line a second time at the
// same place erases it, as with an XOR pen.
#include <QPointer>

#include "CPoint.h"

class CWnd;
class DragGuideOverlay;

class DragGuide {
public:
    DragGuide() = default;
    ~DragGuide();
    DragGuide(const DragGuide&) = delete;
    DragGuide& operator=(const DragGuide&) = delete;

    // A line from `from` to `to` (screen coordinates, both ends drawn) over
    // the top-level window of `window`; false when that window has no widget.
    bool Toggle(CWnd& window, CPoint from, CPoint to);
    // Takes every line away.
    void Clear();

private:
    QPointer<DragGuideOverlay> overlay_;
};
