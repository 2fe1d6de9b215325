#pragma once
// Runs the Qt event loop until a condition holds, for at most a bounded time.
#include <functional>

class EventWait {
public:
    // True as soon as `done` holds; false when maxMs passed first.
    static bool Until(const std::function<bool()>& done, int maxMs = 10000);
};
