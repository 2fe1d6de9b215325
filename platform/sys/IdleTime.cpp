/*
 * Reports how long the user has been idle. An event filter on the application stamps g_lastInput
 * on each input event. Idle answers a test override first, then the XScreenSaver extension's
 * desktop-wide idle time, and only otherwise the time since the last stamp. Idle calls Install
 * itself, so the filter is in place before that fallback is used.
 */
#include "IdleTime.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <mutex>

namespace sys {

namespace {

using Clock = std::chrono::steady_clock;

// Kept as steady_clock ticks in an atomic, so the filter and NoteInput can write it without taking
// g_idleMutex.
std::atomic<Clock::rep> g_lastInput{Clock::now().time_since_epoch().count()};
std::mutex g_idleMutex;
// Read and written only under g_idleMutex.
std::optional<IdleTime::Duration> g_override;

class InputFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
            IdleTime::NoteInput();
            break;
        default:
            break;
        }
        // The event is never consumed; it still goes on to its target.
        return QObject::eventFilter(watched, event);
    }
};

// The QPointer turns null if the filter is destroyed along with the application, so a later
// Install can add a new one.
QPointer<InputFilter> g_filter;

// Asks the XScreenSaver extension (defined at the end of the file, after the
// X11 headers, whose macros such as KeyPress clash with Qt's names).
bool QueryX11(IdleTime::Duration& idle);

}  // namespace

void IdleTime::Install() {
    std::lock_guard lock(g_idleMutex);
    QCoreApplication* app = QCoreApplication::instance();
    // With no application there is nothing to filter; when a filter is already in place the call
    // returns early, so the stamp is reset only when a filter is installed.
    if (!app || g_filter) return;
    g_filter = new InputFilter(app);
    app->installEventFilter(g_filter);
    g_lastInput = Clock::now().time_since_epoch().count();
}

void IdleTime::NoteInput() { g_lastInput = Clock::now().time_since_epoch().count(); }

void IdleTime::NoteInputAt(std::chrono::steady_clock::time_point when) {
    g_lastInput = when.time_since_epoch().count();
}

void IdleTime::SetOverride(std::optional<Duration> idle) {
    std::lock_guard lock(g_idleMutex);
    g_override = idle;
}

bool IdleTime::UsesScreenSaverExtension() {
    std::lock_guard lock(g_idleMutex);
    Duration ignored{};
    return QueryX11(ignored);
}

IdleTime::Duration IdleTime::Idle() {
    Install();
    std::lock_guard lock(g_idleMutex);
    if (g_override) return *g_override;
    Duration idle{};
    if (QueryX11(idle)) return idle;
    // Rebuilds the time point from the stored tick count; a stamp set in the future through
    // NoteInputAt is clamped to zero idle time.
    auto since = Clock::now() - Clock::time_point(Clock::duration(g_lastInput.load()));
    if (since < Clock::duration::zero()) since = Clock::duration::zero();
    return std::chrono::duration_cast<Duration>(since);
}

}  // namespace sys

// ---- X11 ------------------------------------------------------------------
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace sys {

namespace {

// The X display and whether it has the extension; probed once.
struct X11Source {
    bool probed = false;
    Display* display = nullptr;
    XScreenSaverInfo* info = nullptr;
};
X11Source g_x11;

// Touches g_x11 without locking; every caller shown here holds g_idleMutex.
bool QueryX11(IdleTime::Duration& idle) {
    // The probe runs once per process; after a failed probe the display stays null, and every
    // later call returns false at once.
    if (!g_x11.probed) {
        g_x11.probed = true;
        // On any platform other than xcb, X is not asked even if an X display could be reached.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
        Display* d = XOpenDisplay(nullptr);
        if (!d) return false;
        int eventBase = 0, errorBase = 0;
        if (!XScreenSaverQueryExtension(d, &eventBase, &errorBase)) {
            XCloseDisplay(d);
            return false;
        }
        g_x11.display = d;
        g_x11.info = XScreenSaverAllocInfo();
    }
    if (!g_x11.display || !g_x11.info) return false;
    if (!XScreenSaverQueryInfo(g_x11.display, DefaultRootWindow(g_x11.display), g_x11.info)) return false;
    // The extension reports idle time in milliseconds, the unit of Duration.
    idle = IdleTime::Duration(g_x11.info->idle);
    return true;
}

}  // namespace

}  // namespace sys
