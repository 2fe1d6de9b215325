#include "TourFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {

// What the programs read at run time; everything they write stays in the tour's folder.
const char* const kRunTimeFolders[] = {"Skin", "Language", "Face", "vocality"};

}  // namespace

bool TourFolder::Prepare(const Ports& ports) {
    const QString programs = QCoreApplication::applicationDirPath();
    if (!folder_.isValid() || !LinkRunTimeFiles(programs) || !WriteClientIni(programs, ports)) return false;
    setenv("VEK_HOME", folder_.path().toLocal8Bit().constData(), 1);
    // The client works in its program folder, where the remembered logins lie.
    return QDir::setCurrent(folder_.path());
}

// The page bridge and the components are loaded from the program folder, by name.
bool TourFolder::LinkRunTimeFiles(const QString& from) {
    QStringList names = QDir(from).entryList({QStringLiteral("*.so")}, QDir::Files);
    for (const char* folder : kRunTimeFolders) names << QString::fromLatin1(folder);
    for (const QString& name : names) {
        if (!QFile::link(QDir(from).filePath(name), folder_.filePath(name))) {
            std::fprintf(stderr, "screenshots: cannot link %s into the program folder\n", qPrintable(name));
            return false;
        }
    }
    return true;
}

bool TourFolder::WriteClientIni(const QString& from, const Ports& ports) {
    QFile sample(QDir(from).filePath(QStringLiteral("VekClient.ini")));
    QFile ini(folder_.filePath(QStringLiteral("VekClient.ini")));
    if (!sample.open(QIODevice::ReadOnly) || !ini.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "screenshots: cannot write the client ini from %s\n", qPrintable(sample.fileName()));
        return false;
    }
    QString text = QString::fromUtf8(sample.readAll());
    text.replace(QStringLiteral("127.0.0.1:18080"), QStringLiteral("127.0.0.1:%1").arg(ports.http));
    text.replace(QStringLiteral("FilePortTCP=18081"), QStringLiteral("FilePortTCP=%1").arg(ports.file));
    text.replace(QStringLiteral("TPort=18082"), QStringLiteral("TPort=%1").arg(ports.talk));
    return ini.write(text.toUtf8()) > 0;
}
