#include "TerminationSignals.h"

#include <csignal>
#include <gtest/gtest.h>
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

TEST(TerminationSignals, TheFormerHandlingComesBackAndALaterObjectTakesOverAgain) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction saved {};
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &saved), 0);
    { const TerminationSignals first([](int) {}); }
    struct sigaction now {};
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    ASSERT_EQ(std::raise(SIGHUP), 0);  // ignored again: the test goes on
    {
        int heard = 0;
        const TerminationSignals second([&](int signal) { heard = signal; });
        ASSERT_EQ(std::raise(SIGHUP), 0);
        EXPECT_TRUE(EventWait::Until([&] { return heard == SIGHUP; }));
    }
    sigaction(SIGHUP, &saved, nullptr);
}

}  // namespace
