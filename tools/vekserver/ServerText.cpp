/*
 * Converts between UTF-8 and GBK by way of wide strings, using QString on the UTF-8 side and
 * sys::Gbk on the GBK side. It also splits payload text into fields and flattens text into single
 * lines for the control interface.
 */
#include "ServerText.h"

#include <QString>

#include "CFrameReader.h"
#include "Gbk.h"
#include "MsgCodes.h"

std::string ServerText::Gbk(const std::string& utf8) {
    return sys::Gbk::FromWide(QString::fromStdString(utf8).toStdWString());
}

std::string ServerText::Utf8(std::string_view gbk) {
    return QString::fromStdWString(sys::Gbk::ToWide(gbk)).toStdString();
}

std::string ServerText::OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        // For example, "a\r\nb" becomes a, backslash, n, b: carriage returns are dropped and each
        // line feed is written as two characters.
        if (c == '\n') line += "\\n";
        else if (c != '\r') line += c;
    }
    return line;
}

std::vector<std::string_view> ServerText::Fields(std::string_view text) {
    return CFrameReader::Split(text, FIELD_SEPARATOR);
}

std::string ServerText::FieldAt(const std::vector<std::string_view>& fields, std::size_t index) {
    return index < fields.size() ? std::string(fields[index]) : std::string();
}
