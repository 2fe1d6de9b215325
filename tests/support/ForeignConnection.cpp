#include "ForeignConnection.h"

#include <sqlite3.h>

ForeignConnection::ForeignConnection(const std::filesystem::path& file, int openFlags, int lockWaitMs,
                                     const char* begin, const char* end)
    : end_(end) {
    if (sqlite3_open_v2(file.c_str(), &db_, openFlags, nullptr) == SQLITE_OK &&
        sqlite3_busy_timeout(db_, lockWaitMs) == SQLITE_OK &&
        sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    sqlite3_close(db_);
    db_ = nullptr;
}

ForeignConnection::~ForeignConnection() { End(); }

void ForeignConnection::End() {
    if (!db_) return;
    sqlite3_exec(db_, end_, nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
}
