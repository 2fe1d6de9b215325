#pragma once
// A device context: drawing with the Windows calls on a Qt painter. A window's
// paint DC draws on its widget while it paints; a memory DC draws on the
// bitmap selected into it; any DC measures text in its selected font.
#include <QFont>
#include <QPainter>
#include <memory>

#include "CPoint.h"
#include "CRect.h"
#include "CSize.h"
#include "CString.h"
#include "WinDefs.h"

class QPaintDevice;
class QWidget;
class CBitmap;
class CBrush;
class CFont;
class CPen;
class CWnd;

struct TRIVERTEX {
    LONG x = 0;
    LONG y = 0;
    WORD Red = 0;
    WORD Green = 0;
    WORD Blue = 0;
    WORD Alpha = 0;
};
struct GRADIENT_RECT {
    ULONG UpperLeft = 0;
    ULONG LowerRight = 1;
};
constexpr ULONG GRADIENT_FILL_RECT_H = 0;
constexpr ULONG GRADIENT_FILL_RECT_V = 1;

class CDC {
public:
    // A DC that draws nothing until a bitmap is selected into it.
    CDC();
    // A DC over a paint device (a widget while it paints, an image).
    explicit CDC(QPaintDevice* device);
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() { return this; }
    operator HDC() { return this; }
    static CDC* FromHandle(HDC dc) { return dc; }

    BOOL CreateCompatibleDC(CDC* other);
    BOOL DeleteDC();
    BOOL Attach(HDC) { return FALSE; }

    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* GetCurrentFont() const { return font_; }

    int SetBkMode(int mode);
    int GetBkMode() const { return bkMode_; }
    COLORREF SetBkColor(COLORREF colour);
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return textColour_; }

    BOOL TextOut(int x, int y, const CString& text);
    // DrawText with the DT_ flags; with DT_CALCRECT it only measures, setting
    // the rectangle's right and bottom. Returns the text's height.
    int DrawText(const CString& text, LPRECT rect, UINT format);
    CSize GetTextExtent(const CString& text) const;
    CSize GetTextExtent(LPCWSTR text, int count) const;

    void FillSolidRect(LPCRECT rect, COLORREF colour);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
    void FillRect(LPCRECT rect, CBrush* brush);
    void FrameRect(LPCRECT rect, CBrush* brush);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    // A button of the desktop's look with a scroll arrow on it (DFC_SCROLL
    // with DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT or DFCS_SCROLLRIGHT).
    BOOL DrawFrameControl(LPRECT rect, UINT type, UINT state);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect);
    BOOL RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    BOOL RoundRect(LPCRECT rect, POINT corner);
    BOOL Ellipse(int left, int top, int right, int bottom);
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    COLORREF SetPixel(int x, int y, COLORREF colour);
    COLORREF GetPixel(int x, int y) const;
    BOOL GradientFill(const TRIVERTEX* vertices, ULONG vertexCount, const GRADIENT_RECT* rects, ULONG rectCount,
                      ULONG mode);

    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh, DWORD rop);
    // Copies all but the pixels of the transparent colour.
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh,
                        UINT transparentColour);
    // Draws a bitmap directly, without a memory DC.
    void DrawBitmap(const CBitmap& bitmap, int x, int y);
    void DrawBitmap(const CBitmap& bitmap, const CRect& destination, const CRect& source);

    int SaveDC();
    BOOL RestoreDC(int saved);

    // The painter, or null for a DC that cannot draw now.
    QPainter* Painter() const { return painter_.get(); }
    QFont CurrentQtFont() const;

protected:
    // The font text is measured and drawn in while none is selected.
    void SetDefaultFont(const QFont& font) { defaultFont_ = font; }
    void Begin(QPaintDevice* device);
    void End();

private:
    QImage SourceImage(CDC* source) const;
    void ApplyPen();

    std::unique_ptr<QPainter> painter_;
    CFont* font_ = nullptr;
    CBitmap* bitmap_ = nullptr;
    CPen* pen_ = nullptr;
    CBrush* brush_ = nullptr;
    int bkMode_ = OPAQUE;
    COLORREF bkColour_ = RGB(255, 255, 255);
    COLORREF textColour_ = RGB(0, 0, 0);
    CPoint current_;
    int saved_ = 0;
    QFont defaultFont_;
};
