/*
 * Turns a try count into a reconnect delay: doubled from kFirstDelayMs per try, capped at
 * kLongestDelayMs, then shortened by up to kMostJitter of itself.
 */
#include "ReconnectSchedule.h"

#include <algorithm>
#include <cmath>

bool ReconnectSchedule::Retries(LinkEnd end) { return end == LinkEnd::Lost; }

int ReconnectSchedule::DelayMs(int attempt, double jitter) {
    int delay = kFirstDelayMs;
    for (int doubled = 0; doubled < attempt && delay < kLongestDelayMs; ++doubled) delay *= 2;
    delay = std::min(delay, kLongestDelayMs);
    return delay - static_cast<int>(std::lround(delay * kMostJitter * std::clamp(jitter, 0.0, 1.0)));
}

int ReconnectSchedule::NextDelayMs() {
    std::uniform_real_distribution<double> jitter(0.0, 1.0);
    const int delay = DelayMs(attempt_, jitter(random_));
    // Only counts up while below the cap, so attempt_ settles at 5.
    if (DelayMs(attempt_, 0.0) < kLongestDelayMs) ++attempt_;
    return delay;
}
