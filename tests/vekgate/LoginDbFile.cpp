#include "LoginDbFile.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "CUtility.h"

namespace {

constexpr char FILE_NAME[] = "login.db";

// Runs `use` on an open handle and closes it.
template <class Use>
auto WithDb(Use use) {
    sqlite3* db = nullptr;
    sqlite3_open(FILE_NAME, &db);
    auto result = use(db);
    sqlite3_close(db);
    return result;
}

}  // namespace

void LoginDbFile::Execute(const char* sql) {
    WithDb([&](sqlite3* db) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); });
}

void LoginDbFile::InsertRow(int userId, const char* pwd) {
    WithDb([&](sqlite3* db) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO users(userid, pwd) VALUES(?, ?)", -1, &statement, nullptr);
        sqlite3_bind_int(statement, 1, userId);
        if (pwd) sqlite3_bind_text(statement, 2, pwd, -1, SQLITE_TRANSIENT);
        const int result = sqlite3_step(statement);
        sqlite3_finalize(statement);
        return result;
    });
}

std::optional<std::string> LoginDbFile::Pwd(int userId) {
    return WithDb([&](sqlite3* db) -> std::optional<std::string> {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT pwd FROM users WHERE userid = ?", -1, &statement, nullptr);
        sqlite3_bind_int(statement, 1, userId);
        std::optional<std::string> pwd;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            pwd = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(statement);
        return pwd;
    });
}

bool LoginDbFile::HasUsersTable() {
    return WithDb([](sqlite3* db) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'users'", -1, &statement,
                           nullptr);
        const bool found = sqlite3_step(statement) == SQLITE_ROW;
        sqlite3_finalize(statement);
        return found;
    });
}

mode_t LoginDbFile::Mode() {
    struct stat status {};
    ::stat(FILE_NAME, &status);
    return status.st_mode & 0777;
}

std::string LoginDbFile::Stored(const std::string& clear) {
    std::string stored = clear;
    CUtility::Instance()->EncryptString(stored.data());
    return stored;
}
