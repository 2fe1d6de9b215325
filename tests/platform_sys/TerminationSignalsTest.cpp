#include "TerminationSignals.h"

#include <QElapsedTimer>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "EventWait.h"

using sys::TerminationSignals;

namespace {

// Signals raised while the program is busy are heard once its event loop
// runs again; nothing is done inside the handler. Signals that come together
// (a desktop session's SIGTERM and SIGHUP, Ctrl+C pressed twice) are one
// request, heard as its first; a signal that comes later is another.
TEST(TerminationSignals, SignalsThatComeTogetherAreOneRequestAndALaterOneIsAnother) {
    std::vector<int> heard;
    TerminationSignals ending([&](int signal) { heard.push_back(signal); });
    ASSERT_TRUE(ending.Installed());
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGINT}) ASSERT_EQ(std::raise(signal), 0);
    QElapsedTimer sinceTheFirst;
    sinceTheFirst.start();
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(EventWait::Until([&] { return !heard.empty(); }));
    ASSERT_TRUE(EventWait::Until([&] { return sinceTheFirst.elapsed() > TerminationSignals::TOGETHER_MS; }));
    ASSERT_EQ(std::raise(SIGHUP), 0);
    EXPECT_TRUE(EventWait::Until([&] { return heard.size() >= 2; }));
    EXPECT_EQ(heard, (std::vector<int>{SIGTERM, SIGHUP}));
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
// so is not meant to end on them, and does not; the others still end it. The
// ignored one comes first: had it been taken, it would be the request.
class IgnoredAtStart : public testing::TestWithParam<int> {};

TEST_P(IgnoredAtStart, StaysIgnoredWhileTheOthersAreHeard) {
    const int ignored = GetParam();
    const Disposition ignoring(ignored, SIG_IGN);
    std::vector<int> others;
    std::vector<int> heard;
    {
        TerminationSignals ending([&](int signal) { heard.push_back(signal); });
        ASSERT_TRUE(ending.Installed());
        ASSERT_EQ(std::raise(ignored), 0);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            if (signal == ignored) continue;
            ASSERT_EQ(std::raise(signal), 0);
            others.push_back(signal);
        }
        EXPECT_TRUE(EventWait::Until([&] { return !heard.empty(); }));
        EXPECT_EQ(Disposition::Now(ignored), SIG_IGN);
    }
    EXPECT_EQ(heard, std::vector<int>{others.front()});
    EXPECT_EQ(Disposition::Now(ignored), SIG_IGN);
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredAtStart, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
