#include "EventWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

// What a test waits for may change without an event here (a file, another
// process, a server asked over HTTP): the condition is looked at this often.
constexpr int kLookEveryMs = 10;

}  // namespace

// The wait sleeps until an event comes, the next look at the latest: a test
// that spun here took a whole processor from the server, the browser and the
// client it waited for, which on a machine running suites side by side
// made them miss their deadlines.
bool EventWait::Until(const std::function<bool()>& done, int maxMs) {
    const QDeadlineTimer deadline(maxMs);
    QTimer look;
    look.start(kLookEveryMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}
