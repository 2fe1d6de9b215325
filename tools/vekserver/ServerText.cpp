#include "ServerText.h"

#include <QString>

#include "Gbk.h"

std::string ServerText::Gbk(const std::string& utf8) {
    return sys::Gbk::FromWide(QString::fromStdString(utf8).toStdWString());
}
