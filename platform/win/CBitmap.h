#pragma once
// A bitmap. Its handle owns a Qt image; a CBitmap holds at most one handle and
// frees it when it goes, as DeleteObject does.
#include <QImage>

#include "CSize.h"
#include "WinDefs.h"

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 32;
    void* bmBits = nullptr;
};

class CDC;

class CBitmap {
public:
    CBitmap() = default;
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // Loads a picture file (BMP, PNG, GIF, JPEG); a Windows-style relative
    // path is taken from the program folder. False when the file is missing
    // or not a picture.
    BOOL LoadFromFile(LPCWSTR path);
    // Loads the picture embedded as the resource ":/BITMAP/<id>".
    BOOL LoadBitmap(UINT resourceId);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL CreateBitmap(int width, int height);
    BOOL Attach(HBITMAP bitmap);
    HBITMAP Detach();
    BOOL DeleteObject();
    int GetBitmap(BITMAP* info) const;
    CSize GetSize() const;
    HBITMAP GetSafeHandle() const { return handle_; }
    operator HBITMAP() const { return handle_; }

    QImage* Image() const { return ImageOf(handle_); }
    static QImage* ImageOf(HBITMAP bitmap) { return reinterpret_cast<QImage*>(bitmap); }
    static HBITMAP HandleFor(QImage* image) { return reinterpret_cast<HBITMAP>(image); }

private:
    HBITMAP handle_ = nullptr;
};

// Loads a picture file into a new bitmap handle, or null.
HBITMAP LoadBitmapFile(LPCWSTR path);
// Frees a bitmap handle made by LoadBitmapFile or detached from a CBitmap.
BOOL DeleteBitmap(HBITMAP bitmap);
