#pragma once
// The widget of an up-down control: two arrow halves, side by side or one
// above the other.
#include <QWidget>

#include "WndWidget.h"

class SpinWidget : public WndWidget<QWidget> {
public:
    SpinWidget(QWidget* parent, bool horizontal);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool horizontal_;
};
