#include "BrowserEngine.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QtGlobal>

namespace {

constexpr char kFlagsVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";

}  // namespace

void BrowserEngine::ShareProcessesPerSite() {
    QByteArrayList flags = qgetenv(kFlagsVariable).simplified().split(' ');
    flags.removeAll(QByteArray());
    for (const char* wanted : {"--site-per-process", "--process-per-site"})
        if (!flags.contains(wanted)) flags.append(wanted);
    qputenv(kFlagsVariable, flags.join(' '));
}
