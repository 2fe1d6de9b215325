/*
 * Builds a DC in the window's font, or the application font when null, that draws only during its
 * paint.
 */
#include "CClientDC.h"

#include <QApplication>
#include <QWidget>

#include "CWnd.h"

CClientDC::CClientDC(CWnd* window) {
    QWidget* widget = window ? window->GetWidget() : nullptr;
    SetDefaultFont(widget ? widget->font() : QApplication::font());
    if (window && window->IsPainting()) Begin(window->PaintTarget());
}
