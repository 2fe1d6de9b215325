#include "TerminationSignals.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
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

// Only what is safe inside a signal handler: one write, errno kept. A full
// pipe already holds a request to end.
void OnSignal(int signal) {
    if (g_writeEnd < 0) return;
    const int savedErrno = errno;
    const auto number = static_cast<unsigned char>(signal);
    const ssize_t written = ::write(g_writeEnd, &number, 1);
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

void TerminationSignals::OnReadable() {
    unsigned char number = 0;
    while (::read(pipe_[0], &number, 1) == 1) {
        LogFile::Write("TerminationSignals: signal " + std::to_string(number) + " asks the program to end");
        if (handler_) handler_(number);
    }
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
