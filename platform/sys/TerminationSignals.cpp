#include "TerminationSignals.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "LogFile.h"

namespace sys {

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t g_writeEnd = -1;
std::array<struct sigaction, kSignals.size()> g_former{};
// A signal the starting program set to be ignored (nohup, a background job's
// SIGINT) keeps being ignored: it was not meant for this program.
std::array<bool, kSignals.size()> g_taken{};

constexpr std::int64_t kNsPerMs = 1000000;
constexpr std::int64_t kNsPerSecond = 1000 * kNsPerMs;

// What the handler notes, written and read whole (a pipe takes up to
// PIPE_BUF bytes at once).
struct Arrival {
    std::int64_t signal;
    std::int64_t arrivedNs;
};
constexpr auto kArrivalBytes = static_cast<ssize_t>(sizeof(Arrival));

// Only what is safe inside a signal handler: the clock, one write, errno
// kept. A full pipe already holds a request to end.
void OnSignal(int signal) {
    if (g_writeEnd < 0) return;
    const int savedErrno = errno;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const Arrival arrival{signal, now.tv_sec * kNsPerSecond + now.tv_nsec};
    const ssize_t written = ::write(g_writeEnd, &arrival, sizeof arrival);
    static_cast<void>(written);
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(Handler handler) : handler_(std::move(handler)) {
    if (g_writeEnd >= 0 || ::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        LogFile::Write("TerminationSignals: no pipe for the signals to end; they end the program at once");
        return;
    }
    g_writeEnd = pipe_[1];
    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], nullptr, &g_former[i]);
        g_taken[i] = g_former[i].sa_handler != SIG_IGN;
        if (g_taken[i]) ::sigaction(kSignals[i], &action, nullptr);
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { OnReadable(); });
    installed_ = true;
}

TerminationSignals::~TerminationSignals() { Restore(); }

// The handler may run the event loop, which reads the signals that come
// meanwhile: the request is noted before it is handled.
void TerminationSignals::OnReadable() {
    Arrival arrival{};
    while (::read(pipe_[0], &arrival, sizeof arrival) == kArrivalBytes) {
        Take(static_cast<int>(arrival.signal), arrival.arrivedNs);
    }
}

void TerminationSignals::Take(int signal, std::int64_t arrivedNs) {
    const std::string name = "TerminationSignals: signal " + std::to_string(signal);
    if (requestArrivedNs_ && arrivedNs - *requestArrivedNs_ < TOGETHER_MS * kNsPerMs) {
        LogFile::Write(name + " came with the request to end before it");
        return;
    }
    requestArrivedNs_ = arrivedNs;
    LogFile::Write(name + " asks the program to end");
    if (handler_) handler_(signal);
}

void TerminationSignals::Restore() {
    if (installed_) {
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            if (g_taken[i]) ::sigaction(kSignals[i], &g_former[i], nullptr);
        }
        g_writeEnd = -1;
    }
    notifier_.reset();
    for (int& end : pipe_) {
        if (end >= 0) ::close(end);
        end = -1;
    }
}

}  // namespace sys
