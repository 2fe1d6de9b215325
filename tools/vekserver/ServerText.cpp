#include "ServerText.h"

#include <QString>

#include "Gbk.h"

std::string ServerText::Gbk(const std::string& utf8) {
    return sys::Gbk::FromWide(QString::fromStdString(utf8).toStdWString());
}

std::string ServerText::Utf8(std::string_view gbk) {
    return QString::fromStdWString(sys::Gbk::ToWide(gbk)).toStdString();
}

std::string ServerText::OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        if (c == '\n') line += "\\n";
        else if (c != '\r') line += c;
    }
    return line;
}
