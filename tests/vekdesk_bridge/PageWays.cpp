#include "PageWays.h"

#include <QJsonArray>
#include <QJsonDocument>

std::vector<PageWays::Way> PageWays::OwnWays() {
    return {
        {"by a link", "var link = document.createElement('a'); link.href = next;"
                      " document.body.appendChild(link); link.click()"},
        {"by its location", "location.href = next"},
    };
}

QString PageWays::Going(const Way& way, const QString& next) {
    const QByteArray quoted = QJsonDocument(QJsonArray{next}).toJson(QJsonDocument::Compact);
    return "var next = " + QString::fromUtf8(quoted.mid(1, quoted.size() - 2)) + "; " + way.script + "; true";
}
