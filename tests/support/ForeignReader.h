#pragma once
// Another program reading a database file, as a backup or a database browser
// does: a plain SQLite connection inside a read transaction, whose shared
// lock keeps every other connection from writing until it ends.
#include <chrono>
#include <filesystem>
#include <thread>

struct sqlite3;

class ForeignReader {
public:
    // Holds the lock from construction until End or destruction.
    explicit ForeignReader(const std::filesystem::path& file);
    ~ForeignReader();
    ForeignReader(const ForeignReader&) = delete;
    ForeignReader& operator=(const ForeignReader&) = delete;

    // False when the file could not be read.
    bool Holds() const { return db_ != nullptr; }
    void End();

private:
    sqlite3* db_ = nullptr;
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
