/*
 * A pen that wraps a QPen; it draws black until CreatePen sets its style, width and colour.
 */
#pragma once
#include <QPen>

#include "WinDefs.h"

class CPen {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    BOOL CreatePen(int style, int width, COLORREF colour);
    const QPen& Pen() const { return pen_; }

private:
    QPen pen_{Qt::black};
};
