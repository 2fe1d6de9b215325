#pragma once
// Another program reading a database file, as a backup or a database browser
// does: a read transaction, whose shared lock keeps every other connection
// from writing until it ends while the file is in the rollback journal (in
// the write-ahead journal, writers go on).
#include <chrono>
#include <filesystem>
#include <thread>

#include "ForeignConnection.h"

class ForeignReader : public ForeignConnection {
public:
    explicit ForeignReader(const std::filesystem::path& file);
};

// A reader in a thread of its own that lets go after `hold`; constructed once
// the lock is held, destroyed once it is let go.
class ReaderForAWhile {
public:
    ReaderForAWhile(const std::filesystem::path& file, std::chrono::milliseconds hold);
    ~ReaderForAWhile();
    ReaderForAWhile(const ReaderForAWhile&) = delete;
    ReaderForAWhile& operator=(const ReaderForAWhile&) = delete;

    bool Held() const { return held_; }

private:
    std::thread thread_;
    bool held_ = false;
};
