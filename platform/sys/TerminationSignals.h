#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace sys {

// The signals that ask a program to end: SIGTERM (a desktop logout, a service
// manager, kill), SIGINT (Ctrl+C) and SIGHUP (the terminal went away). The
// handler only notes the signal and when it came in a pipe; the function
// given here is called with it on the thread that made the object, from its
// event loop, where the program can end in order. One request may come as
// several signals: a desktop session that stops sends SIGTERM and SIGHUP at
// once, an impatient user presses Ctrl+C twice. Signals that come within
// TOGETHER_MS of a request's first are that request, and call nothing more;
// a later one is a request of its own. A signal that is ignored when the
// object is made (nohup, a background job's SIGINT) stays ignored. One such
// object at a time; it puts the signals' former handling back when it goes.
class TerminationSignals {
public:
    using Handler = std::function<void(int signal)>;
    static constexpr int TOGETHER_MS = 1000;

    explicit TerminationSignals(Handler handler);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or a handler could not be set up (logged); the
    // signals then keep their former handling.
    bool Installed() const { return installed_; }

private:
    void OnReadable();
    void Take(int signal, std::int64_t arrivedNs);
    void Restore();

    Handler handler_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    bool installed_ = false;
    // When the first signal of the last request came (monotonic clock).
    std::optional<std::int64_t> requestArrivedNs_;
};

}  // namespace sys
