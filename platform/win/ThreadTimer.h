#pragma once
// A timer that belongs to no window, as SetTimer without a window gives one:
// while it runs, each tick calls its function on the user-interface thread's
// loop (in a modal loop too). Stopped when destroyed.
#include <functional>
#include <memory>

class ThreadTimer {
public:
    explicit ThreadTimer(std::function<void()> onTick);
    ~ThreadTimer();
    ThreadTimer(const ThreadTimer&) = delete;
    ThreadTimer& operator=(const ThreadTimer&) = delete;

    // Starts it, or leaves it running when it runs already.
    void Start(unsigned elapseMs);
    void Stop();
    bool IsActive() const;

private:
    struct Clock;
    std::function<void()> onTick_;
    // Made at the first start, so a timer never started needs no event loop.
    std::unique_ptr<Clock> clock_;
};
