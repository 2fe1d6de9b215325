/*
 * Reads the screen and CBitmap images as Windows-style bitmaps. Each new bitmap is a premultiplied
 * ARGB QImage on the heap, handed to CBitmap::HandleFor. The other functions reach the image again
 * through CBitmap::ImageOf and return null, FALSE or CLR_INVALID when a handle has none. A test
 * can set a picture file that replaces the screen.
 */
#include "ScreenBitmap.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <optional>

#include "CBitmap.h"
#include "Clipboard.h"
#include "ProgramFolder.h"

namespace {

std::optional<std::wstring>& ScreenOverride() {
    static std::optional<std::wstring> file;
    return file;
}

HBITMAP NewBitmap(const QImage& image) {
    if (image.isNull()) return nullptr;
    return CBitmap::HandleFor(new QImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
}

}  // namespace

HBITMAP CopyScreenBitmap() {
    if (ScreenOverride()) return LoadBitmapFile(ScreenOverride()->c_str());
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? NewBitmap(screen->grabWindow(0).toImage()) : nullptr;
}

void SetScreenCopyOverride(const wchar_t* pictureFile) {
    ScreenOverride() = pictureFile ? std::optional<std::wstring>(pictureFile) : std::nullopt;
}

HBITMAP CopyBitmapRect(HBITMAP source, const RECT& rect) {
    const QImage* image = CBitmap::ImageOf(source);
    // RECT's right and bottom are exclusive, and the rectangle is clipped to the image:
    // (90,90)-(120,120) on a 100x100 image gives the 10x10 part at (90,90). Without an image the
    // part is empty.
    const QRect part = QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top) & (image ? image->rect() : QRect());
    if (!image || part.isEmpty()) return nullptr;
    return NewBitmap(image->copy(part));
}

COLORREF GetBitmapPixel(HBITMAP bitmap, int x, int y) {
    const QImage* image = CBitmap::ImageOf(bitmap);
    if (!image || !image->valid(x, y)) return CLR_INVALID;
    const QColor colour = image->pixelColor(x, y);
    return RGB(colour.red(), colour.green(), colour.blue());
}

BOOL GetDIBRows24(HBITMAP bitmap, std::vector<BYTE>& rows) {
    const QImage* image = CBitmap::ImageOf(bitmap);
    if (!image) return FALSE;
    const QImage rgb = image->convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width();
    const int height = rgb.height();
    // Rows pad to whole 32-bit words: width 5 gives 15 bytes of pixels and (120 + 31) / 32 * 4 =
    // 16 bytes a row.
    const std::size_t rowBytes = ((static_cast<std::size_t>(width) * 24 + 31) / 32) * 4;
    rows.assign(rowBytes * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const uchar* line = rgb.constScanLine(y);
        BYTE* out = rows.data() + rowBytes * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            // RGB888 holds red, green, blue; the DIB order is blue, green, red, and image row y
            // lands at row height - 1 - y.
            out[3 * x] = line[3 * x + 2];
            out[3 * x + 1] = line[3 * x + 1];
            out[3 * x + 2] = line[3 * x];
        }
    }
    return TRUE;
}

BOOL SetClipboardBitmap(HBITMAP bitmap) {
    const QImage* image = CBitmap::ImageOf(bitmap);
    return image && sys::Clipboard::SetImage(*image);
}
