/*
 * Splits both colours into their three low byte channels, interpolates each with integer
 * arithmetic, and paints one pixel per column of the line.
 */
#include "common/GradientLine.h"

#include "CDC.h"

namespace {

int Channel(COLORREF colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

// A single column takes the start value, which avoids dividing by zero; otherwise the last column
// reaches `to` exactly: 0 to 255 over 5 columns gives 0, 63, 127, 191, 255.
int Between(int from, int to, int column, int columns) {
    return columns > 1 ? from + (to - from) * column / (columns - 1) : from;
}

}  // namespace

COLORREF GradientLine::ColourAt(COLORREF from, COLORREF to, int column, int columns) {
    COLORREF colour = 0;
    for (const int shift : {0, 8, 16})
        colour |= static_cast<COLORREF>(Between(Channel(from, shift), Channel(to, shift), column, columns)) << shift;
    return colour;
}

void GradientLine::Draw(CDC& dc, const CRect& line, COLORREF from, COLORREF to) {
    // A zero or negative width draws nothing.
    const int columns = line.Width();
    for (int column = 0; column < columns; ++column)
        dc.FillSolidRect(line.left + column, line.top, 1, 1, ColourAt(from, to, column, columns));
}
