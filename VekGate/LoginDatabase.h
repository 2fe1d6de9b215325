#pragma once
// The remembered logins: login.db in the current directory, one row per user
// id that logged in here, with the password's stored form for those who
// asked to have it remembered and an empty text for the others.
#include <map>
#include <string>

class LoginDatabase {
public:
    // User id to the remembered password in clear (empty when none), in
    // ascending order of user id.
    using Users = std::map<int, std::string>;

    // Adds every row to `users`. An unreadable file adds nothing; a file
    // without the table gets it.
    static void ReadUsers(Users& users);
    // Updates the user's row when `known` (the user was read at start),
    // inserts it otherwise. A failure loses only the remembering.
    static void WriteUser(int userId, const char* storedPassword, bool known);
};
