// screenshots: starts the local server in demo mode, logs on as operator
// 1001 and saves one picture of each window of the client, in the states an
// operator meets, into the folder its argument names.
//
// usage: screenshots <folder>
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "WindowTour.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: screenshots <folder>\n", stderr);
        return 2;
    }
    // The browser panes run Chromium, whose sandbox refuses to start as root.
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "screenshots: cannot make %s\n", argv[1]);
        return 1;
    }
    WindowTour tour(folder);
    return tour.Run() ? 0 : 1;
}
