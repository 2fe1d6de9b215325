/*
 * Asks Qt's image reader, with the format taken from the bytes, whether it can read the file and
 * get a valid size.
 */
#include "PictureFile.h"

#include <QImageReader>

namespace sys {

bool PictureFile::IsPicture(const std::filesystem::path& file) {
    QImageReader reader(QString::fromStdString(file.string()));
    reader.setDecideFormatFromContent(true);
    return reader.canRead() && reader.size().isValid();
}

}  // namespace sys
