/*
 * Keeps remembered logins in a SQLite file in the current directory. Each public call opens the
 * file, makes it owner-only, creates the users table when the schema lacks it, does its one read
 * or write, and closes the file again, so no handle is kept between calls. Passwords read back are
 * decrypted in place through the utility's DecryptString; writes store the text exactly as they
 * are given it.
 */
#include "LoginDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "CUtility.h"

namespace {

constexpr char FILE_NAME[] = "login.db";
constexpr char CREATE_TABLE[] = "CREATE TABLE [users]([userid] INTEGER NOT NULL PRIMARY KEY, [pwd] LONGCHAR)";
constexpr char SELECT_TABLES[] = "SELECT name, sql FROM sqlite_master";
constexpr char SELECT_USERS[] = "SELECT userid,pwd FROM [users]";
constexpr char UPDATE_USER[] = "UPDATE [users] SET [pwd]=?2 WHERE [userid]=?1";
constexpr char INSERT_USER[] = "INSERT INTO [users]([userid],[pwd]) VALUES(?1,?2)";
constexpr std::size_t PASSWORD_BYTES = 1023;

using RowVisitor = std::function<void(char** values)>;

// The file may hold passwords: only its owner reads it, whoever made it.
void MakeOwnerOnly() {
    // O_CREAT makes the file when it is absent, so its mode is set before SQLite first opens it;
    // fchmod narrows the mode of a file that already existed.
    const int file = ::open(FILE_NAME, O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file < 0) return;
    ::fchmod(file, S_IRUSR | S_IWUSR);
    ::close(file);
}

sqlite3* Open() {
    MakeOwnerOnly();
    sqlite3* db = nullptr;
    if (sqlite3_open(FILE_NAME, &db) == SQLITE_OK) return db;
    // SQLite may hand back a handle even when opening fails, and that handle must still be closed.
    sqlite3_close(db);
    return nullptr;
}

// Runs a table query and shows `visit` each row; false when the query failed.
bool ForEachRow(sqlite3* db, const char* sql, const RowVisitor& visit) {
    char** table = nullptr;
    int rows = 0;
    int columns = 0;
    if (sqlite3_get_table(db, sql, &table, &rows, &columns, nullptr) != SQLITE_OK) return false;
    // Row 0 of the result holds the column names, so the data starts one row in: with 2 columns,
    // data row 1 begins at table + 2.
    for (int row = 1; row <= rows; ++row) visit(table + row * columns);
    sqlite3_free_table(table);
    return true;
}

// False when the schema cannot be read.
bool EnsureUsersTable(sqlite3* db) {
    bool found = false;
    const bool read = ForEachRow(db, SELECT_TABLES, [&](char** values) {
        // Table names are matched without regard to case.
        found = found || (values[0] && ::strcasecmp(values[0], "users") == 0);
    });
    if (read && !found) sqlite3_exec(db, CREATE_TABLE, nullptr, nullptr, nullptr);
    return read;
}

std::string ClearPassword(const char* stored) {
    std::string password(stored ? stored : "");
    // A null column reads as empty, and at most 1023 bytes reach the in-place decrypt.
    password.resize(std::min(password.size(), PASSWORD_BYTES));
    CUtility::Instance()->DecryptString(password.data());
    return password;
}

void WriteRow(sqlite3* db, int userId, const char* storedPassword, bool known) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, known ? UPDATE_USER : INSERT_USER, -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_int(statement, 1, userId);
        // SQLITE_TRANSIENT has SQLite copy the text, so the caller's buffer need not outlive the
        // call.
        sqlite3_bind_text(statement, 2, storedPassword, -1, SQLITE_TRANSIENT);
        sqlite3_step(statement);
    }
    // Finalize runs even when preparing failed; on a null statement it does nothing.
    sqlite3_finalize(statement);
}

}  // namespace

void LoginDatabase::ReadUsers(Users& users) {
    sqlite3* db = Open();
    if (!db) return;
    if (EnsureUsersTable(db)) {
        ForEachRow(db, SELECT_USERS, [&](char** values) {
            // A null id reads as 0; emplace keeps any entry that users already holds for the same
            // id.
            users.emplace(std::atoi(values[0] ? values[0] : ""), ClearPassword(values[1]));
        });
    }
    sqlite3_close(db);
}

void LoginDatabase::WriteUser(int userId, const char* storedPassword, bool known) {
    sqlite3* db = Open();
    if (!db) return;
    if (EnsureUsersTable(db)) WriteRow(db, userId, storedPassword, known);
    sqlite3_close(db);
}
