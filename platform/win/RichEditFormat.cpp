/*
 * Converts rich edit character and paragraph records to Qt text formats and back. ToQt sets only
 * what the record's mask names, so its result can be merged over existing text. FromQt fills every
 * field, takes any font part the format leaves open from the control's font, and reads a link's
 * own colour and underline from the properties RichEditLinks stores. Paragraph indents are mapped
 * between the rich edit's start/offset model and Qt's margin and text indent.
 */
#include "RichEditFormat.h"

#include <cmath>

#include "Colour.h"

namespace {

// A point is 1/72 inch and a twip 1/1440 inch, which makes 20 twips to the point.
constexpr qreal kTwipsPerPoint = 20.0;

QString FaceName(const CHARFORMAT2W& format) {
    // The scan stops at the first null or at LF_FACESIZE, so a name that fills the whole array
    // without a terminator is still read within its bounds.
    int length = 0;
    while (length < LF_FACESIZE && format.szFaceName[length]) ++length;
    return QString::fromWCharArray(format.szFaceName, length);
}

void SetFaceName(CHARFORMAT2W& format, const QString& face) {
    // The name is cut to LF_FACESIZE - 1 characters so the terminator written after it still fits
    // in the array.
    const QString cut = face.left(LF_FACESIZE - 1);
    cut.toWCharArray(format.szFaceName);
    format.szFaceName[cut.size()] = L'\0';
}

QColor PlainColour(const QTextCharFormat& format) {
    // A link shows the link colour, but its own colour is kept in kPlainColour, and that saved
    // colour is what the record reports.
    if (format.hasProperty(RichEditFormat::kPlainColour)) return format.colorProperty(RichEditFormat::kPlainColour);
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
}

}  // namespace

QTextCharFormat RichEditFormat::ToQt(const CHARFORMAT2W& format) {
    QTextCharFormat result;
    const DWORD mask = format.dwMask;
    const DWORD effects = format.dwEffects;
    if (mask & CFM_BOLD) result.setFontWeight((effects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
    if (mask & CFM_ITALIC) result.setFontItalic((effects & CFE_ITALIC) != 0);
    if (mask & CFM_UNDERLINE) result.setFontUnderline((effects & CFE_UNDERLINE) != 0);
    // yHeight is in twips, so 240 gives a 12-point font.
    if (mask & CFM_SIZE) result.setFontPointSize(format.yHeight / kTwipsPerPoint);
    if (mask & CFM_FACE) result.setFontFamilies({FaceName(format)});
    // CFE_AUTOCOLOR stands for the default text colour, so in that case no foreground is set at
    // all.
    if ((mask & CFM_COLOR) && !(effects & CFE_AUTOCOLOR)) result.setForeground(Colour::ToQt(format.crTextColor));
    return result;
}

CHARFORMAT2W RichEditFormat::FromQt(const QTextCharFormat& format, const QFont& controlFont) {
    CHARFORMAT2W result;
    result.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_LINK | CFM_SIZE | CFM_FACE | CFM_COLOR;
    const QFont font = format.font().resolve(controlFont);
    if (font.bold()) result.dwEffects |= CFE_BOLD;
    if (font.italic()) result.dwEffects |= CFE_ITALIC;
    // A link's visible underline is the one the link styling forces, so the text's own underline
    // is read from kPlainUnderline instead.
    const bool underline = format.isAnchor() ? format.boolProperty(kPlainUnderline) : font.underline();
    if (underline) result.dwEffects |= CFE_UNDERLINE;
    if (format.isAnchor()) result.dwEffects |= CFE_LINK;
    const QColor colour = PlainColour(format);
    if (colour.isValid())
        result.crTextColor = Colour::FromQt(colour);
    else
        result.dwEffects |= CFE_AUTOCOLOR;
    // A font sized in pixels is converted to points at 96 dpi: 16 px is 12 pt, which is 240 twips.
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    result.yHeight = static_cast<LONG>(std::lround(points * kTwipsPerPoint));
    SetFaceName(result, font.family());
    return result;
}

void RichEditFormat::Apply(const PARAFORMAT2& format, QTextBlockFormat& block) {
    const PARAFORMAT2 current = FromQt(block);
    // Any field the mask leaves out keeps the block's current value, read back through FromQt.
    const LONG start = (format.dwMask & PFM_STARTINDENT) ? format.dxStartIndent : current.dxStartIndent;
    const LONG offset = (format.dwMask & PFM_OFFSET) ? format.dxOffset : current.dxOffset;
    // Qt indents every line by the left margin and the first one further by
    // the text indent; the rich edit indents the first line by the start
    // indent and the others by start + offset.
    block.setLeftMargin(TwipsToPixels(start + offset));
    block.setTextIndent(-TwipsToPixels(offset));
    if (format.dwMask & PFM_RIGHTINDENT) block.setRightMargin(TwipsToPixels(format.dxRightIndent));
}

PARAFORMAT2 RichEditFormat::FromQt(const QTextBlockFormat& block) {
    PARAFORMAT2 result;
    result.dwMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET;
    // This is the inverse of Apply: a margin of 72 px and an indent of -24 px give an offset of
    // 360 and a start of 1080 - 360 = 720.
    result.dxOffset = -PixelsToTwips(block.textIndent());
    result.dxStartIndent = PixelsToTwips(block.leftMargin()) - result.dxOffset;
    result.dxRightIndent = PixelsToTwips(block.rightMargin());
    return result;
}

// There are 15 twips to a pixel at 96 dpi (1440 / 96), and the result is rounded to the nearest
// twip.
LONG RichEditFormat::PixelsToTwips(qreal pixels) { return static_cast<LONG>(std::lround(pixels * 15.0)); }
