#pragma once
// A region; its handle is the object's address. Windows take a copy when a
// region becomes their shape.
#include <QRegion>

#include "WinDefs.h"

class CRgn {
public:
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    // RGN_AND 1, RGN_OR 2, RGN_XOR 3, RGN_DIFF 4, RGN_COPY 5.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    BOOL PtInRegion(int x, int y) const { return region_.contains(QPoint(x, y)); }
    BOOL DeleteObject();
    operator HRGN() const { return reinterpret_cast<HRGN>(const_cast<CRgn*>(this)); }
    static CRgn* FromHandle(HRGN region) { return reinterpret_cast<CRgn*>(region); }

    const QRegion& Region() const { return region_; }

private:
    QRegion region_;
};
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
