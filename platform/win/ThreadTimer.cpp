/*
 * Wraps a QTimer whose timeout calls onTick_. The QTimer is made on the first Start and kept for
 * later starts.
 */
#include "ThreadTimer.h"

#include <QTimer>

struct ThreadTimer::Clock {
    QTimer timer;
};

ThreadTimer::ThreadTimer(std::function<void()> onTick) : onTick_(std::move(onTick)) {}

ThreadTimer::~ThreadTimer() = default;

void ThreadTimer::Start(unsigned elapseMs) {
    // A running timer keeps its interval; Start with a new one has no effect until Stop.
    if (IsActive()) return;
    if (!clock_) {
        clock_ = std::make_unique<Clock>();
        QObject::connect(&clock_->timer, &QTimer::timeout, [this] { onTick_(); });
    }
    clock_->timer.start(static_cast<int>(elapseMs));
}

void ThreadTimer::Stop() {
    if (clock_) clock_->timer.stop();
}

bool ThreadTimer::IsActive() const { return clock_ && clock_->timer.isActive(); }
