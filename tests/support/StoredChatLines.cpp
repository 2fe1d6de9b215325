#include "StoredChatLines.h"

#include <sqlite3.h>

std::vector<std::string> StoredChatLines::In(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    sqlite3* db = nullptr;
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT Content FROM Chat ORDER BY rowid", -1, &rows, nullptr) == SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const auto* words = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
            lines.emplace_back(words ? words : "");
        }
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return lines;
}
