#pragma once
// Counts how often top-level windows of one kind show, however briefly, and
// does something once from the event loop right after the first shows, as
// an operator or a signal would while it waits.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

#include "MessageLoop.h"

template <typename T>
class WindowShows : public QObject {
public:
    explicit WindowShows(std::function<void()> afterFirst = nullptr) : afterFirst_(std::move(afterFirst)) {
        qApp->installEventFilter(this);
    }
    ~WindowShows() override { qApp->removeEventFilter(this); }

    int Count() const { return count_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show || !object->isWidgetType()) return false;
        const auto* widget = static_cast<const QWidget*>(object);
        if (!widget->isWindow() || !dynamic_cast<T*>(MessageLoop::WindowOf(widget))) return false;
        if (++count_ == 1 && afterFirst_) QTimer::singleShot(0, this, afterFirst_);
        return false;
    }

private:
    std::function<void()> afterFirst_;
    int count_ = 0;
};
