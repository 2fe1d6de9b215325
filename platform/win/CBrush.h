/*
 * Wraps one Qt brush, white until a colour is given through the constructor or CreateSolidBrush.
 */
#pragma once
#include <QBrush>

#include "WinDefs.h"

class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    BOOL CreateSolidBrush(COLORREF colour);
    const QBrush& Brush() const { return brush_; }

private:
    QBrush brush_{Qt::white};
};
