#pragma once
// Paints a skinned window: its frame picture, nine-part stretched over the
// client rectangle (or only its border), and the window text in the title
// band.
#include "CRect.h"
#include "CString.h"
#include "SkinPicture.h"

class CDC;
class CWnd;

class CPaint {
public:
    // A Windows-style path under the program folder, such as
    // "Skin\Default\BK_Window.bmp". A missing picture paints nothing.
    void SetFrameBitmap(const CString& path);
    void DrawWindowBitmap(CDC* dc, const CRect& rect) const;
    // Only the corners and edges; the middle is the window's own.
    void DrawFrameBitmap(CDC* dc, const CRect& rect) const;
    // The window text in white, from x 10, centred in rows 0 to 25.
    void DrawTitleText(CDC* dc, CWnd* window) const;
    // Where DrawTitleText writes in a window of that client rectangle.
    static CRect TitleTextRect(const CRect& client);
    // The skin is the whole window: a system caption or sizing border that
    // the window still has goes.
    void SetDlgMode(CWnd* dialog) const;

private:
    SkinPicture frame_;
    SkinEdges edges_;
};
