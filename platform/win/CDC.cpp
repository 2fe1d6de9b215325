/*
 * Implements a device context over QPainter. The DC keeps the Windows state itself: the selected
 * font, pen, brush and bitmap, the colours, the background mode and the current position. A
 * painter exists only between Begin and End, which the constructors, bitmap selection and
 * destruction call. Drawing calls do nothing, or return FALSE, while there is none, while
 * measuring always works from CurrentQtFont. Selecting a bitmap starts painting on its image, and
 * GetPixel and the blits read pixels back from that image.
 */
#include "CDC.h"

#include <cmath>

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QStyle>
#include <QStyleOption>

#include "CBitmap.h"
#include "CBrush.h"
#include "CFont.h"
#include "CPen.h"
#include "Colour.h"

namespace {

// Windows rectangles exclude right and bottom, so {10, 20, 30, 25} becomes a 20 by 5 QRect at (10,
// 20).
QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

int QtTextFlags(UINT format) {
    int flags = 0;
    // DT_CENTER wins over DT_RIGHT when both are given.
    flags |= (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        // The vertical alignment flags count only for single-line text. Multi-line text always
        // starts at the top.
        flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
    }
    if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    if (format & DT_EXPANDTABS) flags |= Qt::TextExpandTabs;
    // Without DT_NOPREFIX an ampersand marks a mnemonic, as in Windows.
    if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
    if (format & DT_NOCLIP) flags |= Qt::TextDontClip;
    return flags;
}

}  // namespace

CDC::CDC() { defaultFont_ = QApplication::font(); }

CDC::CDC(QPaintDevice* device) {
    defaultFont_ = QApplication::font();
    Begin(device);
}

CDC::~CDC() { End(); }

// Any painter on an earlier device is ended first. A device Qt cannot paint leaves the DC without
// a painter. The font and pen are applied again because a new painter starts with Qt's defaults.
void CDC::Begin(QPaintDevice* device) {
    End();
    if (!device) return;
    painter_ = std::make_unique<QPainter>(device);
    if (!painter_->isActive()) {
        painter_.reset();
        return;
    }
    painter_->setFont(CurrentQtFont());
    ApplyPen();
}

void CDC::End() {
    if (painter_ && painter_->isActive()) painter_->end();
    painter_.reset();
}

// The DC draws nothing until a bitmap is selected, and it measures in the other DC's current font.
BOOL CDC::CreateCompatibleDC(CDC* other) {
    End();
    if (other) defaultFont_ = other->CurrentQtFont();
    return TRUE;
}

BOOL CDC::DeleteDC() {
    End();
    bitmap_ = nullptr;
    return TRUE;
}

// A selected font without a handle counts as none, so the default font is used.
QFont CDC::CurrentQtFont() const { return font_ && font_->GetSafeHandle() ? font_->Font() : defaultFont_; }

CFont* CDC::SelectObject(CFont* font) {
    CFont* previous = font_;
    font_ = font;
    if (painter_) painter_->setFont(CurrentQtFont());
    return previous;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    CBitmap* previous = bitmap_;
    bitmap_ = bitmap;
    // A null bitmap, or one without an image, ends painting, so later drawing does nothing.
    if (bitmap && bitmap->Image())
        Begin(bitmap->Image());
    else
        End();
    return previous;
}

CPen* CDC::SelectObject(CPen* pen) {
    CPen* previous = pen_;
    pen_ = pen;
    ApplyPen();
    return previous;
}

// The brush is only read when RoundRect or Ellipse fills a shape.
CBrush* CDC::SelectObject(CBrush* brush) {
    CBrush* previous = brush_;
    brush_ = brush;
    return previous;
}

void CDC::ApplyPen() {
    if (painter_) painter_->setPen(pen_ ? pen_->Pen() : QPen(Qt::black));
}

int CDC::SetBkMode(int mode) {
    const int previous = bkMode_;
    bkMode_ = mode;
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF colour) {
    const COLORREF previous = bkColour_;
    bkColour_ = colour;
    return previous;
}

COLORREF CDC::SetTextColor(COLORREF colour) {
    const COLORREF previous = textColour_;
    textColour_ = colour;
    return previous;
}

// The text is drawn in a rectangle of exactly its measured size, unclipped so nothing is cut off.
BOOL CDC::TextOut(int x, int y, const CString& text) {
    const CSize extent = GetTextExtent(text);
    CRect rect(x, y, x + extent.cx, y + extent.cy);
    DrawText(text, &rect, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    return TRUE;
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    if (!rect) return 0;
    const QString qtext = QString::fromStdWString(text.str());
    const QFontMetrics metrics(CurrentQtFont());
    const int flags = QtTextFlags(format);
    if (format & DT_CALCRECT) {
        // Without DT_WORDBREAK the width is effectively unlimited, so the text stays on one line.
        // With it, the given width is kept, and at least 1.
        const int width = (format & DT_WORDBREAK) ? std::max<int>(rect->right - rect->left, 1) : 1 << 20;
        const QRect bound = metrics.boundingRect(QRect(rect->left, rect->top, width, 1 << 20), flags, qtext);
        // With word breaks, right never grows past the given width.
        rect->right = rect->left + ((format & DT_WORDBREAK) ? std::min(bound.width(), width) : bound.width());
        rect->bottom = rect->top + bound.height();
        return bound.height();
    }
    QRect area = ToQRect(*rect);
    QString shown = qtext;
    // Both ellipsis styles elide at the end of the text, to the rectangle's width.
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) shown = metrics.elidedText(qtext, Qt::ElideRight, area.width());
    const QRect bound = metrics.boundingRect(area, flags, shown);
    if (painter_) {
        // An opaque background fills only the part of the text's bounds that lies inside the
        // rectangle.
        if (bkMode_ == OPAQUE) painter_->fillRect(bound.intersected(area), Colour::ToQt(bkColour_));
        // The text colour replaces the selected pen only for this call; restore puts the pen back.
        painter_->save();
        painter_->setFont(CurrentQtFont());
        painter_->setPen(Colour::ToQt(textColour_));
        painter_->drawText(area, flags, shown);
        painter_->restore();
    }
    // The height is returned even without a painter.
    return bound.height();
}

CSize CDC::GetTextExtent(const CString& text) const {
    // Advances are fractional: rounding each down made a label sized to its text one pixel short,
    // and the drawn text then wrapped or lost its last character.
    const QFont font = CurrentQtFont();
    const QString qtext = QString::fromStdWString(text.str());
    // An advance of 41.3 pixels gives a width of 42.
    const int width = static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(qtext)));
    return CSize(width, QFontMetrics(font).height());
}

CSize CDC::GetTextExtent(LPCWSTR text, int count) const { return GetTextExtent(CString(text, count)); }

void CDC::FillSolidRect(LPCRECT rect, COLORREF colour) {
    if (painter_ && rect) painter_->fillRect(ToQRect(*rect), Colour::ToQt(colour));
    // The background colour is left at the fill colour, so later opaque text uses it.
    bkColour_ = colour;
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
    const CRect rect(x, y, x + cx, y + cy);
    FillSolidRect(&rect, colour);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    if (painter_ && rect && brush) painter_->fillRect(ToQRect(*rect), brush->Brush());
}

// QRect's right() and bottom() are the last pixel inside, so each one-pixel strip lies on the
// inner edge. For {0, 0, 10, 5} the strips run at x 0 and 9 and y 0 and 4.
void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
    if (!painter_ || !rect || !brush) return;
    const QRect r = ToQRect(*rect);
    const QBrush& b = brush->Brush();
    painter_->fillRect(QRect(r.left(), r.top(), r.width(), 1), b);
    painter_->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), b);
    painter_->fillRect(QRect(r.left(), r.top(), 1, r.height()), b);
    painter_->fillRect(QRect(r.right(), r.top(), 1, r.height()), b);
}

// Only DFC_SCROLL is drawn. The low two bits of state index kArrows in its order: up, down, left,
// right. The button is always drawn raised and enabled.
BOOL CDC::DrawFrameControl(LPRECT rect, UINT type, UINT state) {
    if (!painter_ || !rect || type != DFC_SCROLL) return FALSE;
    static constexpr QStyle::PrimitiveElement kArrows[] = {QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown,
                                                           QStyle::PE_IndicatorArrowLeft, QStyle::PE_IndicatorArrowRight};
    const UINT arrow = state & 0x3;
    QStyleOption option;
    option.rect = ToQRect(*rect);
    option.palette = QApplication::palette();
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    QStyle* style = QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, painter_.get());
    style->drawPrimitive(kArrows[arrow], &option, painter_.get());
    return TRUE;
}

// The top and left strips stop one pixel short, so the corner pixels belong to the bottom-right
// colour. FillSolidRect leaves the background colour at bottomRight.
void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    if (!rect) return;
    const CRect r(*rect);
    FillSolidRect(r.left, r.top, r.Width() - 1, 1, topLeft);
    FillSolidRect(r.left, r.top, 1, r.Height() - 1, topLeft);
    FillSolidRect(r.right - 1, r.top, 1, r.Height(), bottomRight);
    FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, bottomRight);
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    return RoundRect(left, top, right, bottom, 0, 0);
}

BOOL CDC::Rectangle(LPCRECT rect) { return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE; }

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    if (!painter_) return FALSE;
    painter_->save();
    // With no brush selected, shapes are filled white.
    painter_->setBrush(brush_ ? brush_->Brush() : QBrush(Qt::white));
    // Windows draws the outline inside the rectangle: right and bottom are excluded.
    const QRectF r(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1);
    // The corner sizes are ellipse diameters, halved here into Qt's radii.
    if (cornerWidth > 0 || cornerHeight > 0)
        painter_->drawRoundedRect(r, cornerWidth / 2.0, cornerHeight / 2.0);
    else
        painter_->drawRect(r);
    painter_->restore();
    return TRUE;
}

BOOL CDC::RoundRect(LPCRECT rect, POINT corner) {
    return rect ? RoundRect(rect->left, rect->top, rect->right, rect->bottom, corner.x, corner.y) : FALSE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    if (!painter_) return FALSE;
    painter_->save();
    painter_->setBrush(brush_ ? brush_->Brush() : QBrush(Qt::white));
    painter_->drawEllipse(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1));
    painter_->restore();
    return TRUE;
}

CPoint CDC::MoveTo(int x, int y) {
    const CPoint previous = current_;
    current_ = CPoint(x, y);
    return previous;
}

BOOL CDC::LineTo(int x, int y) {
    // Windows leaves out the last pixel of a line.
    if (painter_ && (x != current_.x || y != current_.y)) {
        // dx and dy are the signs of each step, so a line from (0, 0) to (5, 0) is drawn to (4,
        // 0). A zero-length line draws nothing but still moves the position.
        const int dx = (x > current_.x) - (x < current_.x), dy = (y > current_.y) - (y < current_.y);
        painter_->drawLine(current_.x, current_.y, x - dx, y - dy);
    }
    current_ = CPoint(x, y);
    return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF colour) {
    if (painter_) painter_->fillRect(QRect(x, y, 1, 1), Colour::ToQt(colour));
    // Returns the requested colour whether or not anything was drawn.
    return colour;
}

COLORREF CDC::GetPixel(int x, int y) const {
    const QImage* image = bitmap_ ? bitmap_->Image() : nullptr;
    // Only the selected bitmap is read. A point outside it, or no bitmap, gives 0xFFFFFFFF.
    if (!image || !image->rect().contains(x, y)) return 0xFFFFFFFF;
    return Colour::FromQt(image->pixelColor(x, y));
}

BOOL CDC::GradientFill(const TRIVERTEX* vertices, ULONG vertexCount, const GRADIENT_RECT* rects, ULONG rectCount,
                       ULONG mode) {
    if (!painter_ || !vertices || !rects) return FALSE;
    for (ULONG i = 0; i < rectCount; ++i) {
        // A bad vertex index returns FALSE, after any earlier rectangles have already been drawn.
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return FALSE;
        const TRIVERTEX& a = vertices[rects[i].UpperLeft];
        const TRIVERTEX& b = vertices[rects[i].LowerRight];
        // Any mode other than GRADIENT_FILL_RECT_H fills vertically.
        const bool horizontal = mode == GRADIENT_FILL_RECT_H;
        // If the lower-right vertex is not past the upper-left one, steps is zero or less and
        // nothing is drawn.
        const int steps = horizontal ? b.x - a.x : b.y - a.y;
        for (int s = 0; s < steps; ++s) {
            // Channels are 16-bit and are shifted down to 8. Red from 0 to 0xFF00 over 4 steps
            // gives 0x7F80 >> 8 = 127 at step 2. Alpha is not used.
            auto channel = [&](WORD from, WORD to) { return (from + (to - from) * s / std::max(steps, 1)) >> 8; };
            const QColor colour(channel(a.Red, b.Red), channel(a.Green, b.Green), channel(a.Blue, b.Blue));
            const QRect line = horizontal ? QRect(a.x + s, a.y, 1, b.y - a.y) : QRect(a.x, a.y + s, b.x - a.x, 1);
            painter_->fillRect(line, colour);
        }
    }
    return TRUE;
}

QImage CDC::SourceImage(CDC* source) const {
    const QImage* image = source && source->bitmap_ ? source->bitmap_->Image() : nullptr;
    return image ? *image : QImage();
}

// The raster operation is not used: every blit copies.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD) {
    return StretchBlt(x, y, width, height, source, sx, sy, width, height, SRCCOPY);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh, DWORD) {
    const QImage image = SourceImage(source);
    if (!painter_ || image.isNull()) return FALSE;
    // The source rectangle is scaled to the destination.
    painter_->drawImage(QRect(x, y, width, height), image, QRect(sx, sy, sw, sh));
    return TRUE;
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh,
                         UINT transparentColour) {
    QImage image = SourceImage(source);
    if (!painter_ || image.isNull()) return FALSE;
    // Only the source rectangle is copied, as ARGB so pixels can be cleared.
    QImage part = image.copy(sx, sy, sw, sh).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = Colour::ToQt(transparentColour).rgb();
    for (int row = 0; row < part.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(row));
        for (int col = 0; col < part.width(); ++col)
            if ((line[col] & 0xFFFFFF) == (key & 0xFFFFFF)) line[col] = 0;
    }
    painter_->drawImage(QRect(x, y, width, height), part);
    return TRUE;
}

void CDC::DrawBitmap(const CBitmap& bitmap, int x, int y) {
    if (painter_ && bitmap.Image()) painter_->drawImage(QPoint(x, y), *bitmap.Image());
}

void CDC::DrawBitmap(const CBitmap& bitmap, const CRect& destination, const CRect& source) {
    if (painter_ && bitmap.Image())
        painter_->drawImage(ToQRect(destination), *bitmap.Image(), ToQRect(source));
}

int CDC::SaveDC() {
    if (painter_) painter_->save();
    // The count rises even without a painter, but RestoreDC then returns FALSE without lowering
    // it.
    return ++saved_;
}

// Only the latest save is restored, whatever number is passed.
BOOL CDC::RestoreDC(int) {
    if (!painter_ || saved_ == 0) return FALSE;
    painter_->restore();
    --saved_;
    return TRUE;
}
