#include "SkinPicture.h"

#include <QImage>
#include <array>

#include "CDC.h"

namespace {

// One axis of a nine-part split: three spans of the source and three of the
// destination. Edges wider than the destination give way, so a small
// control still shows both ends.
struct Spans {
    std::array<int, 4> from;
    std::array<int, 4> to;
};

Spans Split(int sourceStart, int sourceLength, int destinationStart, int destinationLength, int first, int last) {
    const int keptFirst = std::min(first, destinationLength / 2);
    const int keptLast = std::min(last, destinationLength - keptFirst);
    return Spans{{sourceStart, sourceStart + first, sourceStart + sourceLength - last, sourceStart + sourceLength},
                 {destinationStart, destinationStart + keptFirst, destinationStart + destinationLength - keptLast,
                  destinationStart + destinationLength}};
}

bool IsMiddle(int column, int row) { return column == 1 && row == 1; }

}  // namespace

bool SkinPicture::Load(const CString& path) {
    if (!bitmap_.LoadFromFile(path.GetString())) return false;
    KeyOutMagenta();
    return true;
}

void SkinPicture::KeyOutMagenta() {
    QImage* image = bitmap_.Image();
    for (int y = 0; y < image->height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
        for (int x = 0; x < image->width(); ++x)
            if (line[x] == qRgb(255, 0, 255)) line[x] = 0;
    }
}

void SkinPicture::DrawNinePart(CDC& dc, const CRect& destination, const CRect& source, const SkinEdges& edges) const {
    DrawParts(dc, destination, source, edges, true);
}

void SkinPicture::DrawBorder(CDC& dc, const CRect& destination, const CRect& source, const SkinEdges& edges) const {
    DrawParts(dc, destination, source, edges, false);
}

void SkinPicture::DrawParts(CDC& dc, const CRect& destination, const CRect& source, const SkinEdges& edges,
                            bool withMiddle) const {
    if (!IsLoaded() || destination.IsRectEmpty() || source.IsRectEmpty()) return;
    if (destination.Size() == source.Size() && withMiddle) {
        dc.DrawBitmap(bitmap_, destination, source);
        return;
    }
    const Spans columns =
        Split(source.left, source.Width(), destination.left, destination.Width(), edges.left, edges.right);
    const Spans rows = Split(source.top, source.Height(), destination.top, destination.Height(), edges.top, edges.bottom);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (!withMiddle && IsMiddle(column, row)) continue;
            const CRect to(columns.to[column], rows.to[row], columns.to[column + 1], rows.to[row + 1]);
            const CRect from(columns.from[column], rows.from[row], columns.from[column + 1], rows.from[row + 1]);
            if (!to.IsRectEmpty() && !from.IsRectEmpty()) dc.DrawBitmap(bitmap_, to, from);
        }
    }
}
