/*
 * Converts a wide path through QString, whose toStdString yields UTF-8 bytes.
 */
#include "ComPaths.h"

#include <QString>

#include "ProgramFolder.h"

namespace com_paths {

std::filesystem::path FromWide(LPCOLESTR path) {
    return QString::fromWCharArray(path).toStdString();
}

}  // namespace com_paths
