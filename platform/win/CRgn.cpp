/*
 * Builds the QRegion behind a CRgn from rectangles, rounded rectangles and ellipses given as
 * Windows edge coordinates, and combines regions by the RGN_ modes.
 */
#include "CRgn.h"

#include <QPainterPath>

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    region_ = QRegion(left, top, right - left, bottom - top);
    return TRUE;
}

BOOL CRgn::CreateRoundRectRgn(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    // Windows leaves the right and bottom edges outside the region.
    QPainterPath path;
    // The corner sizes are full widths and heights, halved here into radii. The rounded shape is
    // flattened to a polygon, because a QRegion holds whole pixels.
    path.addRoundedRect(QRectF(left, top, right - left - 1, bottom - top - 1), cornerWidth / 2.0, cornerHeight / 2.0);
    region_ = QRegion(path.toFillPolygon().toPolygon());
    return TRUE;
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom) {
    region_ = QRegion(left, top, right - left, bottom - top, QRegion::Ellipse);
    return TRUE;
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    // A null operand counts as an empty region.
    const QRegion ra = a ? a->region_ : QRegion(), rb = b ? b->region_ : QRegion();
    switch (mode) {
        case RGN_AND: region_ = ra.intersected(rb); break;
        case RGN_OR: region_ = ra.united(rb); break;
        case RGN_XOR: region_ = ra.xored(rb); break;
        case RGN_DIFF: region_ = ra.subtracted(rb); break;
        // RGN_COPY and any unknown mode copy a.
        default: region_ = ra; break;
    }
    // Returns 1 for an empty result and 2 for any other.
    return region_.isEmpty() ? 1 : 2;
}

BOOL CRgn::DeleteObject() {
    region_ = QRegion();
    return TRUE;
}
