// When a link is tried again, and after how long.
#include <gtest/gtest.h>

#include "ReconnectSchedule.h"

namespace {

// Retries decides from the way the link ended alone; only Lost is tried again.
TEST(ReconnectSchedule, OnlyALostLinkIsTriedAgain) {
    const struct {
        LinkEnd end;
        bool retries;
    } cases[] = {{LinkEnd::Lost, true},
                 {LinkEnd::Closed, false},  // the operator quit
                 {LinkEnd::LoggedOnElsewhere, false},  // the server's forced logout
                 {LinkEnd::Refused, false}};  // the password changed elsewhere
    for (const auto& c : cases) EXPECT_EQ(ReconnectSchedule::Retries(c.end), c.retries) << static_cast<int>(c.end);
}

// Full delays are 1000 ms doubled per attempt and capped at 30000, so attempt 1000000 still gives
// 30000. Jitter cuts at most a tenth: at 0.5, attempt 3 gives 8000 less 400, which is 7600. A
// jitter of 7.0 acts as 1.0 (4000 becomes 3600), and -1.0 acts as 0.
TEST(ReconnectSchedule, DelaysDoubleFromOneSecondToThirtyAndJitterOnlyShortens) {
    const struct {
        int attempt;
        double jitter;
        int delayMs;
    } cases[] = {{0, 0.0, 1000},     {1, 0.0, 2000},     {2, 0.0, 4000},     {3, 0.0, 8000},
                 {4, 0.0, 16000},    {5, 0.0, 30000},    {6, 0.0, 30000},    {1000000, 0.0, 30000},
                 {0, 1.0, 900},      {5, 1.0, 27000},    {3, 0.5, 7600},     {2, 7.0, 3600},
                 {1, -1.0, 2000}};
    for (const auto& c : cases) {
        EXPECT_EQ(ReconnectSchedule::DelayMs(c.attempt, c.jitter), c.delayMs) << c.attempt << " " << c.jitter;
    }
}

TEST(ReconnectSchedule, EachTryWaitsLongerUntilALogonStartsItAgain) {
    const int fullDelays[] = {1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000};
    ReconnectSchedule schedule;
    for (const int full : fullDelays) {
        // Each call moves the schedule on one attempt, so the eighth call already sits at the
        // 30000 cap.
        const int delay = schedule.NextDelayMs();
        EXPECT_LE(delay, full);
        // Integer arithmetic gives the lowest allowed value, for example 16000 * 9 / 10 = 14400.
        EXPECT_GE(delay, full * 9 / 10);
    }
    // Reset puts the schedule back at attempt 0, so the next delay is at most 1000 again.
    schedule.Reset();
    EXPECT_LE(schedule.NextDelayMs(), 1000);
}

}  // namespace
