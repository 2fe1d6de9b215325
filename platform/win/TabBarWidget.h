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
    // No tab is narrower than this; 0 for no least width.
    void SetMinTabWidth(int width);
    int MinTabWidth() const { return minTabWidth_; }

protected:
    QSize tabSizeHint(int index) const override;

private:
    QSize itemSize_;
    int minTabWidth_ = 0;
};
