/*
 * Builds a QFont from LOGFONTW values and keeps the LOGFONTW so that GetLogFont can give it back.
 * Both create calls fill a LOGFONTW and hand it to CreateFontIndirect.
 */
#include "CFont.h"

#include <algorithm>
#include <cwchar>

BOOL CFont::CreatePointFont(int pointSizeTenths, LPCWSTR face, CDC*) {
    LOGFONTW lf;
    // 96 logical pixels per inch, as the screens here are.
    lf.lfHeight = -static_cast<LONG>((pointSizeTenths * 96 + 360) / 720);
    // At most 31 characters are copied, so the zeroed last element keeps the name ended.
    if (face) std::wcsncpy(lf.lfFaceName, face, 31);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCWSTR face) {
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (face) std::wcsncpy(lf.lfFaceName, face, 31);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* logFont) {
    if (!logFont) return FALSE;
    logFont_ = *logFont;
    font_ = QFont(QString::fromWCharArray(logFont->lfFaceName));
    // A positive height includes the internal leading; close enough to take
    // it as the pixel size as well.
    font_.setPixelSize(std::max<LONG>(1, logFont->lfHeight < 0 ? -logFont->lfHeight : logFont->lfHeight));
    // Only weights from FW_BOLD up are bold, so 600 shows as normal.
    font_.setWeight(logFont->lfWeight >= FW_BOLD ? QFont::Bold : QFont::Normal);
    font_.setItalic(logFont->lfItalic != 0);
    font_.setUnderline(logFont->lfUnderline != 0);
    font_.setStrikeOut(logFont->lfStrikeOut != 0);
    created_ = true;
    return TRUE;
}

int CFont::GetLogFont(LOGFONTW* logFont) const {
    if (!logFont || !created_) return 0;
    *logFont = logFont_;
    return sizeof(LOGFONTW);
}

BOOL CFont::DeleteObject() {
    const BOOL was = created_;
    created_ = false;
    font_ = QFont();
    // TRUE only if a font had been created.
    return was;
}
