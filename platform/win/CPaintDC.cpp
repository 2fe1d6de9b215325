/*
 * Gives the DC the widget's font; drawing starts only while the window is painting.
 */
#include "CPaintDC.h"

#include <QWidget>

#include "CWnd.h"

CPaintDC::CPaintDC(CWnd* window) {
    if (!window || !window->GetWidget()) return;
    SetDefaultFont(window->GetWidget()->font());
    if (window->IsPainting()) Begin(window->PaintTarget());
}
