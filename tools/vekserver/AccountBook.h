#pragma once
// The operators and company groups the server knows. Built in: a small
// company for tests and the demo.
#include <string>
#include <string_view>
#include <vector>

struct Account {
    int userId = 0;
    std::string name;  // GBK
    std::string password;  // as typed; clients send its stored form
    std::string rights;  // rights letters, e.g. "SRC"
    int groupId = 0;
};

struct CompanyGroup {
    int groupId = 0;
    std::string name;  // GBK
    int parentId = 0;
};

class AccountBook {
public:
    enum class Check { Accepted, UnknownUser, WrongPassword };

    static AccountBook Demo();
    // `count` more operators after the last one, numbered on from it, named
    // 同事 and their number, password 1234, rights SR, in the groups in turn.
    void AddColleagues(int count);

    // The one place where a logon's password is compared.
    Check CheckLogon(int userId, std::string_view password) const;
    // Both in their stored form; the new password holds from the next logon
    // on when the old one is right.
    Check ChangePassword(int userId, std::string_view oldPassword, std::string_view newPassword);
    const Account* Find(int userId) const;
    const std::vector<Account>& Accounts() const { return accounts_; }
    const std::vector<CompanyGroup>& Groups() const { return groups_; }

private:
    std::vector<Account> accounts_;
    std::vector<CompanyGroup> groups_;
};
