#pragma once
#include <functional>
#include <memory>

class QSocketNotifier;

namespace sys {

// The signals that ask a program to end: SIGTERM (a desktop logout, a service
// manager, kill), SIGINT (Ctrl+C) and SIGHUP (the terminal went away). The
// handler only writes the signal's number into a pipe; the function given here
// is called with it on the thread that made the object, from its event loop,
// where the program can end in order. A signal that is ignored when the
// object is made (nohup, a background job's SIGINT) stays ignored. One such
// object at a time; it puts the signals' former handling back when it goes.
class TerminationSignals {
public:
    using Handler = std::function<void(int signal)>;

    explicit TerminationSignals(Handler handler);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or a handler could not be set up (logged); the
    // signals then keep their former handling.
    bool Installed() const { return installed_; }

private:
    void OnReadable();
    void Restore();

    Handler handler_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    bool installed_ = false;
};

}  // namespace sys
