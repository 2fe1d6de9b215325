#pragma once
// The style of a tree control's widget: the system's tree highlights only a
// selected item's text, so the row's indent and branch area stay plain
// instead of carrying a block of the selection colour at the left.
#include <QProxyStyle>

class TreeRowStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override;
};
