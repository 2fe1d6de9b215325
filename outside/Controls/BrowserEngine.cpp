#include "BrowserEngine.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QWebEngineProfile>
#include <QtGlobal>

namespace {

constexpr char kFlagsVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr char kHelperPathVariable[] = "QTWEBENGINEPROCESS_PATH";

// The engine's own helper, where Qt WebEngine looks for it when nothing
// names it, in its order; empty when none is there.
QString EnginesOwnHelper() {
    const QString folders[] = {QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath),
                               QLibraryInfo::path(QLibraryInfo::BinariesPath), QCoreApplication::applicationDirPath()};
    for (const QString& folder : folders) {
        const QString helper = folder + QStringLiteral("/QtWebEngineProcess");
        if (QFileInfo::exists(helper)) return helper;
    }
    return {};
}

}  // namespace

void BrowserEngine::ShareProcessesPerSite() {
    QByteArrayList flags = qgetenv(kFlagsVariable).simplified().split(' ');
    flags.removeAll(QByteArray());
    for (const char* wanted : {"--site-per-process", "--process-per-site"})
        if (!flags.contains(wanted)) flags.append(wanted);
    qputenv(kFlagsVariable, flags.join(' '));
}

void BrowserEngine::StartHelpersInTheirOwnSession() {
    static bool settled = false;
    if (settled) return;
    settled = true;
    if (qEnvironmentVariableIsSet(kHelperPathVariable)) return;
    const QString launcher = QCoreApplication::applicationDirPath() + QLatin1Char('/') + kLauncherProgram;
    const QString helper = EnginesOwnHelper();
    if (helper.isEmpty() || !QFileInfo(launcher).isExecutable()) return;
    qputenv(kHelperVariable, QFile::encodeName(helper));
    qputenv(kHelperPathVariable, QFile::encodeName(launcher));
    // The engine takes its helper's path once, as it starts. The programs
    // the client starts later (a browser, a mail program) keep their own.
    QWebEngineProfile::defaultProfile();
    qunsetenv(kHelperPathVariable);
}
