#include "CBitmap.h"

#include <QImageReader>

#include "CSize.h"
#include "ProgramFolder.h"

namespace {

HBITMAP ReadPicture(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) return nullptr;
    return CBitmap::HandleFor(new QImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
}

}  // namespace

HBITMAP LoadBitmapFile(LPCWSTR path) {
    if (!path) return nullptr;
    return ReadPicture(QString::fromStdString(sys::ProgramFolder::Resolve(path).string()));
}

BOOL DeleteBitmap(HBITMAP bitmap) {
    delete CBitmap::ImageOf(bitmap);
    return bitmap != nullptr;
}

CBitmap::~CBitmap() { DeleteObject(); }

BOOL CBitmap::LoadFromFile(LPCWSTR path) {
    DeleteObject();
    handle_ = LoadBitmapFile(path);
    return handle_ != nullptr;
}

BOOL CBitmap::LoadBitmap(UINT resourceId) {
    DeleteObject();
    handle_ = ReadPicture(QStringLiteral(":/BITMAP/%1").arg(resourceId));
    return handle_ != nullptr;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) { return CreateBitmap(width, height); }

BOOL CBitmap::CreateBitmap(int width, int height) {
    DeleteObject();
    auto* image = new QImage(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    image->fill(Qt::black);
    handle_ = HandleFor(image);
    return TRUE;
}

BOOL CBitmap::Attach(HBITMAP bitmap) {
    if (handle_ || !bitmap) return FALSE;
    handle_ = bitmap;
    return TRUE;
}

HBITMAP CBitmap::Detach() {
    const HBITMAP bitmap = handle_;
    handle_ = nullptr;
    return bitmap;
}

BOOL CBitmap::DeleteObject() {
    if (!handle_) return FALSE;
    DeleteBitmap(Detach());
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* info) const {
    if (!info || !handle_) return 0;
    const QImage* image = Image();
    info->bmWidth = image->width();
    info->bmHeight = image->height();
    info->bmWidthBytes = static_cast<LONG>(image->bytesPerLine());
    info->bmBitsPixel = 32;
    return sizeof(BITMAP);
}

CSize CBitmap::GetSize() const {
    const QImage* image = Image();
    return image ? CSize(image->width(), image->height()) : CSize();
}
