#include "TerminationSignals.h"

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "EventWait.h"

using sys::TerminationSignals;

namespace {

// Signals raised while the program is busy are all heard, in order, once its
// event loop runs again; nothing is done inside the handler.
TEST(TerminationSignals, EachSignalToEndReachesTheFunctionOnTheEventLoop) {
    std::vector<int> heard;
    TerminationSignals ending([&](int signal) { heard.push_back(signal); });
    ASSERT_TRUE(ending.Installed());
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ASSERT_EQ(std::raise(signal), 0);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(EventWait::Until([&] { return heard.size() == 3; }));
    EXPECT_EQ(heard, (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));
}

volatile std::sig_atomic_t g_formerHeard = 0;

// Sets how `signal` is handled for the life of the object, and puts back what was there.
class Disposition {
public:
    Disposition(int signal, void (*handler)(int)) : signal_(signal) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigaction(signal, &action, &saved_);
    }
    ~Disposition() { sigaction(signal_, &saved_, nullptr); }
    Disposition(const Disposition&) = delete;
    Disposition& operator=(const Disposition&) = delete;

    static void (*Now(int signal))(int) {
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        return now.sa_handler;
    }

private:
    int signal_;
    struct sigaction saved_ {};
};

TEST(TerminationSignals, TheFormerHandlingComesBackAndALaterObjectTakesOverAgain) {
    const Disposition former(SIGHUP, [](int) { g_formerHeard = 1; });
    { const TerminationSignals first([](int) {}); }
    ASSERT_EQ(std::raise(SIGHUP), 0);
    EXPECT_EQ(g_formerHeard, 1);
    int heard = 0;
    const TerminationSignals second([&](int signal) { heard = signal; });
    ASSERT_EQ(std::raise(SIGHUP), 0);
    EXPECT_TRUE(EventWait::Until([&] { return heard == SIGHUP; }));
}

// nohup ignores SIGHUP, a shell's background job SIGINT: the program started
// so is not meant to end on them, and does not; the others still end it.
class IgnoredAtStart : public testing::TestWithParam<int> {};

TEST_P(IgnoredAtStart, StaysIgnoredWhileTheOthersAreHeard) {
    const int ignored = GetParam();
    const Disposition ignoring(ignored, SIG_IGN);
    std::vector<int> others;
    std::vector<int> heard;
    {
        TerminationSignals ending([&](int signal) { heard.push_back(signal); });
        ASSERT_TRUE(ending.Installed());
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            ASSERT_EQ(std::raise(signal), 0);
            if (signal != ignored) others.push_back(signal);
        }
        EXPECT_TRUE(EventWait::Until([&] { return heard.size() >= others.size(); }));
        EXPECT_EQ(Disposition::Now(ignored), SIG_IGN);
    }
    EXPECT_EQ(heard, others);
    EXPECT_EQ(Disposition::Now(ignored), SIG_IGN);
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredAtStart, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
