#pragma once
// A font: a Qt font made from the face, size and weight the Windows calls give.
#include <QFont>

#include "WinDefs.h"

struct LOGFONTW {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 400;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    WCHAR lfFaceName[32] = {};
};
using LOGFONT = LOGFONTW;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

class CFont {
public:
    CFont() = default;
    // Size in tenths of a point, as the point-font calls take it.
    BOOL CreatePointFont(int pointSizeTenths, LPCWSTR face, CDC* dc = nullptr);
    // Height in pixels: negative is the character height, as Windows takes it.
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCWSTR face);
    BOOL CreateFontIndirect(const LOGFONTW* logFont);
    int GetLogFont(LOGFONTW* logFont) const;
    BOOL DeleteObject();
    HFONT GetSafeHandle() const { return created_ ? reinterpret_cast<HFONT>(const_cast<CFont*>(this)) : nullptr; }
    operator HFONT() const { return GetSafeHandle(); }
    static CFont* FromHandle(HFONT font) { return reinterpret_cast<CFont*>(font); }

    const QFont& Font() const { return font_; }

private:
    QFont font_;
    LOGFONTW logFont_;
    bool created_ = false;
};
