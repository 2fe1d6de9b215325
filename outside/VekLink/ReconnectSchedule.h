#pragma once
// When the link tries again after it ended: only a lost link is tried again,
// after a delay that starts at one second and doubles up to thirty. A little
// jitter, which only ever shortens a delay, keeps many clients that lost one
// server from coming back in step.
#include <random>

// How a link ended.
enum class LinkEnd {
    Lost,               // the server closed it, the network failed, or a frame was malformed
    Closed,             // this side disconnected on purpose
    LoggedOnElsewhere,  // the server logged the operator out: he logged on elsewhere
    Refused,            // the server refused the logon
};

class ReconnectSchedule {
public:
    static constexpr int kFirstDelayMs = 1000;
    static constexpr int kLongestDelayMs = 30000;
    // A delay is shortened by at most this part of it.
    static constexpr double kMostJitter = 0.1;

    static bool Retries(LinkEnd end);
    // The delay before try `attempt` (0 for the first); `jitter` in [0, 1]
    // says how much of the most jitter shortens it.
    static int DelayMs(int attempt, double jitter);

    // The delay before the next try, each one longer than the last.
    int NextDelayMs();
    // After a successful logon the next lost link starts from the first delay.
    void Reset() { attempt_ = 0; }

private:
    int attempt_ = 0;
    std::minstd_rand random_{std::random_device{}()};
};
