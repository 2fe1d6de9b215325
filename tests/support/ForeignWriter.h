#pragma once
// Another program writing to a database file: a plain SQLite connection
// inside BEGIN IMMEDIATE, whose write lock keeps every other connection from
// writing (in any journal mode) until it ends.
#include <filesystem>

struct sqlite3;

class ForeignWriter {
public:
    // Holds the lock from construction until End or destruction.
    explicit ForeignWriter(const std::filesystem::path& file);
    ~ForeignWriter();
    ForeignWriter(const ForeignWriter&) = delete;
    ForeignWriter& operator=(const ForeignWriter&) = delete;

    // False when the file could not be locked.
    bool Holds() const { return db_ != nullptr; }
    void End();

private:
    sqlite3* db_ = nullptr;
};
