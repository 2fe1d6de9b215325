/*
 * Converts UTF-8 text to GBK bytes through Qt's string encoder.
 */
#include "Gbk.h"

#include <QStringEncoder>

std::string Gbk::FromUtf8(const std::string& utf8) {
    QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder.encode(QString::fromStdString(utf8));
    return bytes.toStdString();
}
