#include "ForeignWriter.h"

#include <sqlite3.h>

namespace {

// A write the file's owner has under way ends within this.
constexpr int kLockWaitMs = 10000;

}  // namespace

ForeignWriter::ForeignWriter(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_busy_timeout(db_, kLockWaitMs) == SQLITE_OK &&
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    sqlite3_close(db_);
    db_ = nullptr;
}

ForeignWriter::~ForeignWriter() { End(); }

void ForeignWriter::End() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
}
