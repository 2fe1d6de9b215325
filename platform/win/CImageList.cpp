/*
 * Holds pictures cut from bitmaps into images of one size, with a mask colour made transparent.
 */
#include "CImageList.h"

#include "CBitmap.h"

namespace {

QImage WithoutColour(const QImage& picture, COLORREF mask) {
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb masked = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (masked & 0xFFFFFF)) line[x] = 0;
    }
    return keyed;
}

}  // namespace

BOOL CImageList::Create(int width, int height, UINT, int, int) {
    if (width <= 0 || height <= 0) return FALSE;
    size_ = CSize(width, height);
    // Creating again empties the list; the flags and counts are not used.
    images_.clear();
    return TRUE;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
    const QImage* picture = bitmap ? bitmap->Image() : nullptr;
    if (!picture || size_.cx <= 0 || picture->width() < size_.cx) return -1;
    const int first = GetImageCount();
    const QImage keyed = WithoutColour(*picture, mask);
    // A leftover narrower than one image is dropped: a 40-pixel strip at width 16 gives two
    // images.
    for (int x = 0; x + size_.cx <= keyed.width(); x += size_.cx)
        images_.push_back(keyed.copy(x, 0, size_.cx, size_.cy));
    return first;
}

const QImage* CImageList::Image(int index) const {
    return index >= 0 && index < GetImageCount() ? &images_[static_cast<size_t>(index)] : nullptr;
}
