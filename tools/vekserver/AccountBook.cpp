/*
 * Holds the operators and company groups in two vectors, builds the demo company, adds numbered
 * colleagues, checks logons and changes passwords. Accounts keep passwords in typed form.
 * CheckLogon runs the account's password through CUtility's EncryptString and compares the result
 * byte for byte with what the client sent. ChangePassword first passes that same check with the
 * old password, then turns the new one back with DecryptString before saving it.
 */
#include "AccountBook.h"

#include <string>

#include "CUtility.h"
#include "ServerText.h"

namespace {

// Clients send the password in its stored form, never as typed.
std::string StoredForm(std::string password) {
    // EncryptString works in place on this copy's buffer, so the account's own password stays in
    // typed form.
    CUtility::Instance()->EncryptString(password.data());
    return password;
}

}  // namespace

AccountBook AccountBook::Demo() {
    AccountBook book;
    book.groups_ = {
        {1, ServerText::Gbk("客服部"), 0},
        {2, ServerText::Gbk("售前"), 1},
        {3, ServerText::Gbk("售后"), 1},
    };
    book.accounts_ = {
        {1001, ServerText::Gbk("王经理"), "1234", "SRMVDCBJYH", 1},
        {1002, ServerText::Gbk("李娜"), "1234", "SRC", 2},
        {1003, ServerText::Gbk("张伟"), "1234", "SR", 2},
        {1004, ServerText::Gbk("刘洋"), "1234", "SR", 3},
        {1005, ServerText::Gbk("陈静"), "1234", "SRC", 3},
    };
    return book;
}

void AccountBook::AddColleagues(int count) {
    // Numbering continues from the last account in the vector, not from the highest id. With no
    // accounts it starts at 1001. After Demo, a count of 2 gives 1006 and 1007.
    const int last = accounts_.empty() ? 1000 : accounts_.back().userId;
    for (int i = 1; i <= count; ++i) {
        const int userId = last + i;
        // Because i starts at 1, Demo's three groups are used in the order 2, 3, 1. With no groups
        // the group id is 0.
        const int groupId = groups_.empty() ? 0 : groups_[static_cast<std::size_t>(i) % groups_.size()].groupId;
        accounts_.push_back({userId, ServerText::Gbk("同事") + std::to_string(userId), "1234", "SR", groupId});
    }
}

AccountBook::Check AccountBook::CheckLogon(int userId, std::string_view password) const {
    const Account* account = Find(userId);
    if (!account) return Check::UnknownUser;
    return StoredForm(account->password) == password ? Check::Accepted : Check::WrongPassword;
}

AccountBook::Check AccountBook::ChangePassword(int userId, std::string_view oldPassword, std::string_view newPassword) {
    const Check check = CheckLogon(userId, oldPassword);
    if (check != Check::Accepted) return check;
    std::string typed(newPassword);
    CUtility::Instance()->DecryptString(typed.data());
    for (Account& account : accounts_) {
        if (account.userId == userId) account.password = typed;
    }
    return check;
}

// The pointer points into accounts_, so it must not be kept past an AddColleagues, whose push_back
// may reallocate the vector.
const Account* AccountBook::Find(int userId) const {
    for (const Account& account : accounts_) {
        if (account.userId == userId) return &account;
    }
    return nullptr;
}
