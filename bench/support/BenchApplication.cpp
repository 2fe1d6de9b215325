/*
 * Sets up a headless Qt application with a temporary program folder named by VEK_HOME, runs the
 * chosen benchmarks through a RatioReporter, then hands it to the caller's last line.
 */
#include "BenchApplication.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "RatioReporter.h"

struct BenchApplication::Parts {
    Parts(int& argc, char** argv) : application(argc, argv) {}
    QApplication application;
    QTemporaryDir programFolder;
};

BenchApplication::BenchApplication(int& argc, char** argv) {
    // These are set before QApplication is made, since Qt reads them at start; 0 keeps a caller's
    // own setting.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
    parts_ = std::make_unique<Parts>(argc, argv);
    setenv("VEK_HOME", parts_->programFolder.path().toLocal8Bit().constData(), 1);
}

BenchApplication::~BenchApplication() { unsetenv("VEK_HOME"); }

void BenchApplication::RunPendingEvents() {
    QCoreApplication::processEvents();
    // processEvents leaves deferred deletes undelivered; this sends them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int BenchApplication::RunBenchmarks(int& argc, char** argv, const std::function<void(const RatioReporter&)>& lastLine) {
    BenchApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    lastLine(reporter);
    return 0;
}
