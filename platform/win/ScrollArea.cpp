/*
 * Translates a window's Qt scroll bars into the Windows scroll model. Each call finds the window's
 * widget through HandleTable and uses it as a QAbstractScrollArea; a window whose widget is not
 * one gets false or no effect. Windows ranges include the last page, so GetInfo widens Qt's
 * maximum by a page.
 */
#include "ScrollArea.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include "CWnd.h"
#include "HandleTable.h"

namespace {

QAbstractScrollArea* AreaOf(HWND window) {
    CWnd* owner = HandleTable::Find(window);
    return owner ? qobject_cast<QAbstractScrollArea*>(owner->GetWidget()) : nullptr;
}

QScrollBar* BarOf(QAbstractScrollArea* area, int bar) {
    if (!area) return nullptr;
    return bar == SB_VERT ? area->verticalScrollBar() : area->horizontalScrollBar();
}

}  // namespace

bool ScrollArea::GetInfo(HWND window, int bar, SCROLLINFO* info) {
    const QScrollBar* own = BarOf(AreaOf(window), bar);
    if (!own || !info) return false;
    // Qt's maximum is the last position; Windows' range also holds the last page.
    const int page = std::max(own->pageStep(), 1);
    if (info->fMask & SIF_RANGE) {
        info->nMin = own->minimum();
        // Example: Qt minimum 0, maximum 300, page 100 give nMin 0, nMax 399 and nPage 100, so the
        // last position 399 - 100 + 1 is Qt's 300. A page step of 0 counts as 1, which keeps nMax
        // at least Qt's maximum.
        info->nMax = own->maximum() + page - 1;
    }
    if (info->fMask & SIF_PAGE) info->nPage = static_cast<UINT>(page);
    if (info->fMask & SIF_POS) info->nPos = own->value();
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = own->sliderPosition();
    return true;
}

bool ScrollArea::Overflows(HWND window, int bar) {
    const QScrollBar* own = BarOf(AreaOf(window), bar);
    return own && own->maximum() > own->minimum();
}

void ScrollArea::HideOwnBars(HWND window) {
    if (QAbstractScrollArea* area = AreaOf(window)) {
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

void ScrollArea::Watch(HWND window, std::function<void()> changed) {
    QAbstractScrollArea* area = AreaOf(window);
    if (!area) return;
    for (QScrollBar* own : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        // The area is the context of each connection, so all of them end when the area is
        // destroyed; `changed` is copied into all four handlers.
        QObject::connect(own, &QScrollBar::rangeChanged, area, [changed](int, int) { changed(); });
        QObject::connect(own, &QScrollBar::valueChanged, area, [changed](int) { changed(); });
    }
}

void ScrollArea::Scroll(QWidget* widget, UINT message, WPARAM request) {
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    QScrollBar* own = BarOf(area, message == WM_VSCROLL ? SB_VERT : SB_HORZ);
    if (!own) return;
    // Requests not listed, such as SB_ENDSCROLL, do nothing.
    switch (LOWORD(request)) {
        case SB_LINEUP: own->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case SB_LINEDOWN: own->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case SB_PAGEUP: own->triggerAction(QAbstractSlider::SliderPageStepSub); break;
        case SB_PAGEDOWN: own->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        case SB_TOP: own->setValue(own->minimum()); break;
        case SB_BOTTOM: own->setValue(own->maximum()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: own->setValue(HIWORD(request)); break;
        default: break;
    }
}
