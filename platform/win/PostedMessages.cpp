/*
 * Queues window messages as Qt events on one object that lives on the application's thread. When
 * the event loop delivers one, it is sent to its window only if that handle is still live.
 * OnUiThread runs a call on that same thread and blocks until the call has returned.
 */
#include "PostedMessages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include "CWnd.h"
#include "HandleTable.h"

namespace {

// Registered once, so every posted message shares one event type that customEvent can tell apart
// from other events.
const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedMessageEvent : public QEvent {
public:
    PostedMessageEvent(HWND w, UINT m, WPARAM wp, LPARAM lp)
        : QEvent(kPostedMessage), window(w), message(m), wParam(wp), lParam(lp) {}
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

}  // namespace

PostedMessages& PostedMessages::Instance() {
    static PostedMessages* queue = [] {
        auto* q = new PostedMessages;
        // Moved to the application thread so posted events and blocking invocations run there,
        // even when the first call comes from a worker thread.
        if (QCoreApplication::instance()) q->moveToThread(QCoreApplication::instance()->thread());
        return q;
    }();
    return *queue;
}

void PostedMessages::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    QCoreApplication::postEvent(this, new PostedMessageEvent(window, message, wParam, lParam));
}

void PostedMessages::customEvent(QEvent* event) {
    if (event->type() != kPostedMessage) return;
    const auto* posted = static_cast<PostedMessageEvent*>(event);
    if (HandleTable::IsLive(posted->window)) ::SendMessage(posted->window, posted->message, posted->wParam, posted->lParam);
}

LRESULT PostedMessages::OnUiThread(const std::function<LRESULT()>& call) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application, or when already on its thread, the call runs directly; a blocking
    // queued call from the same thread would wait on itself.
    if (!app || QThread::currentThread() == app->thread()) return call();
    LRESULT result = 0;
    // The lambda writes `result` by reference, which holds because this thread blocks until the
    // lambda has run.
    QMetaObject::invokeMethod(&Instance(), [&] { result = call(); }, Qt::BlockingQueuedConnection);
    return result;
}
