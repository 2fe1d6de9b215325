#pragma once
// A picture of the skin, loaded from the skin folder with its magenta
// RGB(255, 0, 255) keyed out, drawn in nine parts when it has to cover a
// rectangle of another size. A picture that failed to load draws nothing.
#include "CBitmap.h"
#include "CRect.h"
#include "CString.h"

class CDC;

// The widths of the parts that keep their size along one direction.
struct SkinEdges {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

class SkinPicture {
public:
    // A Windows-style path under the program folder. False when the file is
    // missing or not a picture; the picture is then empty.
    bool Load(const CString& path);
    bool IsLoaded() const { return bitmap_.GetSafeHandle() != nullptr; }
    CSize GetSize() const { return bitmap_.GetSize(); }
    // For a picture control; the handle stays this picture's.
    HBITMAP GetSafeHandle() const { return bitmap_.GetSafeHandle(); }

    // Covers destination with the part source of the picture: a plain copy
    // at the same size, else corners kept, edges stretched along them and
    // the middle stretched both ways.
    void DrawNinePart(CDC& dc, const CRect& destination, const CRect& source, const SkinEdges& edges) const;
    // The same without the middle, which stays the caller's.
    void DrawBorder(CDC& dc, const CRect& destination, const CRect& source, const SkinEdges& edges) const;

private:
    void DrawParts(CDC& dc, const CRect& destination, const CRect& source, const SkinEdges& edges,
                   bool withMiddle) const;
    void KeyOutMagenta();

    CBitmap bitmap_;
};
