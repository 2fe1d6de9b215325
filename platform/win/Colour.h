#pragma once
#include <QColor>

#include "WinDefs.h"

// COLORREF (0x00BBGGRR) to and from Qt colours.
class Colour {
public:
    static QColor ToQt(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
    static COLORREF FromQt(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
};
