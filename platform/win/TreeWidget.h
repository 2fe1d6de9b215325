#pragma once
// The widget of a tree control. A right press leaves the selection alone, as
// the system's tree does; the window still gets the message. Expand buttons
// show only when the control asks for them.
#include <QMouseEvent>
#include <QTreeWidget>

#include "WndWidget.h"

class TreeWidget : public WndScrollWidget<QTreeWidget> {
public:
    using WndScrollWidget<QTreeWidget>::WndScrollWidget;
    void SetShowsButtons(bool shows) { showsButtons_ = shows; }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) return event->accept();
        WndScrollWidget<QTreeWidget>::mousePressEvent(event);
    }
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override {
        if (showsButtons_) WndScrollWidget<QTreeWidget>::drawBranches(painter, rect, index);
    }

private:
    bool showsButtons_ = false;
};
