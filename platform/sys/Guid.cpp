/*
 * Makes a random UUID with QUuid, in braces and upper case; the wide form widens each ASCII byte.
 */
#include "Guid.h"

#include <QUuid>

namespace sys {

std::string Guid::NewA() {
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toStdString();
}

std::wstring Guid::New() {
    std::string a = NewA();
    return std::wstring(a.begin(), a.end());
}

}  // namespace sys
