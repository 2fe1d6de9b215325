/*
 * A child widget that lets mouse events through and covers its window keeps a list of lines.
 * Toggle adds or removes a line and asks for a repaint, and paintEvent draws every listed line
 * with an inverting raster operation.
 */
#include "DragGuideOverlay.h"

#include <QPainter>
#include <algorithm>

namespace {
const QColor kGuideInk(0xc8, 0xc8, 0xc8);
}  // namespace

DragGuideOverlay::DragGuideOverlay(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(window->rect());
    raise();
    show();
}

void DragGuideOverlay::Toggle(const QLine& screenLine) {
    // A line equal to one already listed is removed instead of added, so toggling the same line
    // twice leaves nothing drawn.
    const auto drawn = std::find(lines_.begin(), lines_.end(), screenLine);
    if (drawn == lines_.end())
        lines_.push_back(screenLine);
    else
        lines_.erase(drawn);
    update();
}

void DragGuideOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.setPen(QPen(kGuideInk, 1));
    // Lines are kept in screen coordinates and mapped into the widget only when drawn.
    for (const QLine& line : lines_) painter.drawLine(mapFromGlobal(line.p1()), mapFromGlobal(line.p2()));
}
