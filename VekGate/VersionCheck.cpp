/*
 * Holds every version-check thread in one function-local registry, created on first use and
 * destroyed at program exit, when its destructor stops and joins them all. Stopping raises a
 * shared flag that the checks poll, and lowers it again once they are joined.
 */
#include "VersionCheck.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class Checks {
public:
    ~Checks() { StopAll(); }

    void Start(VersionCheck::Procedure procedure, LPVOID argument) {
        const std::lock_guard lock(mutex_);
        threads_.emplace_back(procedure, argument);
    }
    bool Stopping() const { return stopping_; }
    void StopAll() {
        std::vector<std::thread> running;
        {
            const std::lock_guard lock(mutex_);
            // The join happens outside the lock, so a check that calls Start while stopping does
            // not block; a thread started then stays listed for a later StopAll.
            running.swap(threads_);
        }
        stopping_ = true;
        for (std::thread& thread : running) thread.join();
        stopping_ = false;
    }

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
    std::atomic<bool> stopping_ = false;
};

Checks& TheChecks() {
    static Checks checks;
    return checks;
}

}  // namespace

void VersionCheck::Start(Procedure procedure, LPVOID argument) { TheChecks().Start(procedure, argument); }

bool VersionCheck::Stopping() { return TheChecks().Stopping(); }

void VersionCheck::StopAll() { TheChecks().StopAll(); }
