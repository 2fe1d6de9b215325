#pragma once
// The widget of a tab control: a tab bar whose tabs can all be given one size.
#include <QSize>
#include <QTabBar>

#include "WndWidget.h"

class TabBarWidget : public WndWidget<QTabBar> {
public:
    explicit TabBarWidget(QWidget* parent);
    // An empty size gives each tab the size of its text again.
    void SetItemSize(QSize size);
    QSize ItemSize() const { return itemSize_; }

protected:
    QSize tabSizeHint(int index) const override;

private:
    QSize itemSize_;
};
