#pragma once
// Another program's connection to a database file: a plain SQLite connection
// inside a transaction of its own, held from construction until End or
// destruction.
#include <filesystem>

struct sqlite3;

class ForeignConnection {
public:
    ~ForeignConnection();
    ForeignConnection(const ForeignConnection&) = delete;
    ForeignConnection& operator=(const ForeignConnection&) = delete;

    // False when the file could not be opened or the transaction begun.
    bool Holds() const { return db_ != nullptr; }
    void End();

protected:
    // Opens `file` with SQLite's `openFlags`, waiting up to `lockWaitMs` for
    // another connection's lock, runs `begin`, and runs `end` when it ends.
    ForeignConnection(const std::filesystem::path& file, int openFlags, int lockWaitMs, const char* begin,
                      const char* end);

private:
    sqlite3* db_ = nullptr;
    const char* end_;
};
