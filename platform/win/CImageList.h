#pragma once
// Pictures of one size that list and tree items name by index.
#include <vector>

#include <QImage>

#include "CSize.h"
#include "WinDefs.h"

class CBitmap;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

class CImageList {
public:
    BOOL Create(int width, int height, UINT flags, int initial, int grow);
    // Cuts the bitmap into pictures of the list's width, left to right; the
    // mask colour becomes transparent. Returns the index of the first, or -1.
    int Add(CBitmap* bitmap, COLORREF mask);
    int GetImageCount() const { return static_cast<int>(images_.size()); }
    CSize GetImageSize() const { return size_; }
    // Null for an index the list does not hold.
    const QImage* Image(int index) const;

private:
    CSize size_;
    std::vector<QImage> images_;
};
