/*
 * Paints an up-down control as two tool-button panels, each with its arrow, splitting the widget
 * in half along the direction chosen at construction.
 */
#include "SpinWidget.h"

#include <QPainter>
#include <QStyleOption>

SpinWidget::SpinWidget(QWidget* parent, bool horizontal) : WndWidget<QWidget>(parent), horizontal_(horizontal) {}

void SpinWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect whole = rect();
    // An odd length gives the extra pixel to the second half: a height of 21 makes the first half
    // 10 high and the second 11, starting at y = 10.
    const QRect first = horizontal_ ? QRect(0, 0, whole.width() / 2, whole.height())
                                    : QRect(0, 0, whole.width(), whole.height() / 2);
    const QRect second = horizontal_ ? QRect(first.right() + 1, 0, whole.width() - first.width(), whole.height())
                                     : QRect(0, first.bottom() + 1, whole.width(), whole.height() - first.height());
    const QStyle::PrimitiveElement arrows[2] = {
        horizontal_ ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowUp,
        horizontal_ ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowDown};
    const QRect halves[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        QStyleOption option;
        option.initFrom(this);
        option.rect = halves[i];
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
        style()->drawPrimitive(arrows[i], &option, &painter, this);
    }
}
