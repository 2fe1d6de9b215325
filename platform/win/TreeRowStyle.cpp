/*
 * Turns off painting the selection over an item's decoration area and passes every other hint to
 * the base style.
 */
#include "TreeRowStyle.h"

int TreeRowStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returned) const {
    if (hint == SH_ItemView_ShowDecorationSelected) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
}
