#include "TabBarWidget.h"

#include <algorithm>

TabBarWidget::TabBarWidget(QWidget* parent) : WndWidget<QTabBar>(parent) {
    setExpanding(false);
    setDrawBase(false);
    setUsesScrollButtons(true);
    setFocusPolicy(Qt::NoFocus);
    // A tab control hears the mouse move over it, pressed or not.
    setMouseTracking(true);
}

void TabBarWidget::SetItemSize(QSize size) {
    itemSize_ = size;
    // Setting the icon size makes the tab bar measure its tabs again.
    setIconSize(iconSize());
}

void TabBarWidget::SetMinTabWidth(int width) {
    minTabWidth_ = width;
    setIconSize(iconSize());
}

QSize TabBarWidget::tabSizeHint(int index) const {
    const QSize size = itemSize_.isEmpty() ? QTabBar::tabSizeHint(index) : itemSize_;
    return QSize(std::max(size.width(), minTabWidth_), size.height());
}
