#pragma once
// login.db of the current directory as the tests see it, through plain sqlite3.
#include <optional>
#include <string>
#include <sys/types.h>

class LoginDbFile {
public:
    static void Execute(const char* sql);
    // A users row; a null password stores NULL.
    static void InsertRow(int userId, const char* pwd);
    // The row's pwd; nullopt when there is no row.
    static std::optional<std::string> Pwd(int userId);
    static bool HasUsersTable();
    // Permission bits of the file.
    static mode_t Mode();
    // The stored form of a password typed in clear.
    static std::string Stored(const std::string& clear);
};
