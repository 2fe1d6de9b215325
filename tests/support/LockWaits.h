#pragma once
// Counts how often this process's SQLite connections paused to wait for
// another connection's lock (each sleep of SQLite's busy handler). Counts
// for the connections opened while it lives, which must not outlive it;
// one at a time.
class LockWaits {
public:
    LockWaits();
    ~LockWaits();
    LockWaits(const LockWaits&) = delete;
    LockWaits& operator=(const LockWaits&) = delete;

    int Count() const;
    void Reset();
};
