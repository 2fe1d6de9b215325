/*
 * Gives the widget a one-pixel border in the given colour on a white ground through a style sheet.
 */
#include "CMyEdit.h"

#include <QWidget>

#include "Colour.h"

void CMyEdit::SetBorderColor(COLORREF colour) {
    if (QWidget* widget = GetWidget())
        widget->setStyleSheet(QStringLiteral("border: 1px solid %1; background: white;").arg(Colour::ToQt(colour).name()));
}
