#include "ForeignWriter.h"

#include <sqlite3.h>

namespace {

// A write the file's owner has under way ends within this.
constexpr int kLockWaitMs = 10000;

}  // namespace

ForeignWriter::ForeignWriter(const std::filesystem::path& file)
    : ForeignConnection(file, SQLITE_OPEN_READWRITE, kLockWaitMs, "BEGIN IMMEDIATE", "ROLLBACK") {}
