#pragma once
// A one-pixel horizontal line that runs from one colour at its first column
// to another at its last, each channel interpolated linearly per column.
#include "CRect.h"
#include "WinDefs.h"

class CDC;

class GradientLine {
public:
    static COLORREF ColourAt(COLORREF from, COLORREF to, int column, int columns);
    // Covers the top row of `line`.
    static void Draw(CDC& dc, const CRect& line, COLORREF from, COLORREF to);
};
