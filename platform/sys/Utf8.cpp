#include "Utf8.h"

#include <QString>

namespace sys {

std::wstring Utf8::ToWide(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdWString();
}

std::string Utf8::FromWide(std::wstring_view text) {
    return QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size())).toUtf8().toStdString();
}

}  // namespace sys
