/*
 * Turns a Windows pen into a QPen: widths below 1 become 1, and unknown styles draw solid.
 */
#include "CPen.h"

#include "Colour.h"

BOOL CPen::CreatePen(int style, int width, COLORREF colour) {
    pen_ = QPen(Colour::ToQt(colour));
    pen_.setWidth(std::max(width, 1));
    pen_.setStyle(style == PS_DASH ? Qt::DashLine : style == PS_DOT ? Qt::DotLine : style == PS_NULL ? Qt::NoPen : Qt::SolidLine);
    return TRUE;
}
