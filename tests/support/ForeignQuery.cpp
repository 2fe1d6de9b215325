#include "ForeignQuery.h"

#include <sqlite3.h>

std::vector<std::string> ForeignQuery::FirstColumn(const std::filesystem::path& file, const char* sql) {
    std::vector<std::string> values;
    sqlite3* db = nullptr;
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &rows, nullptr) == SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
            values.emplace_back(text ? text : "");
        }
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return values;
}
