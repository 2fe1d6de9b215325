// login.db: made when missing, owner-only, its table made when missing, read
// in ascending order of user id with the passwords turned back.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "GateTest.h"
#include "LoginDatabase.h"
#include "LoginDbFile.h"

namespace {

struct ReadCase {
    const char* name;
    std::function<void()> prepare;
    LoginDatabase::Users expected;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

void EmptyFileReadableByAll() {
    const int file = ::open("login.db", O_WRONLY | O_CREAT, 0644);
    ::fchmod(file, 0644);
    ::close(file);
}

void OtherTableOnly() {
    LoginDbFile::Execute("CREATE TABLE other(x)");
    ::chmod("login.db", 0644);
}

void RowsInAnyOrder() {
    LoginDbFile::Execute("CREATE TABLE users(userid INTEGER NOT NULL PRIMARY KEY, pwd LONGCHAR)");
    LoginDbFile::InsertRow(3000, LoginDbFile::Stored("abc1").c_str());
    LoginDbFile::InsertRow(12, nullptr);
    LoginDbFile::InsertRow(500, "");
}

const ReadCase READ_CASES[] = {
    {"NoFile", [] {}, {}},
    {"EmptyFileReadableByAll", EmptyFileReadableByAll, {}},
    {"OtherTableOnly", OtherTableOnly, {}},
    {"RowsInAnyOrder", RowsInAnyOrder, {{12, ""}, {500, ""}, {3000, "abc1"}}},
};

class LoginDatabaseReadTest : public GateTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(LoginDatabaseReadTest, LeavesAnOwnerOnlyFileWithTheTableAndReadsItsRows) {
    GetParam().prepare();
    LoginDatabase::Users users;
    LoginDatabase::ReadUsers(users);
    EXPECT_EQ(users, GetParam().expected);
    EXPECT_EQ(LoginDbFile::Mode(), 0600u);
    EXPECT_TRUE(LoginDbFile::HasUsersTable());
}

INSTANTIATE_TEST_SUITE_P(Files, LoginDatabaseReadTest, testing::ValuesIn(READ_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

using LoginDatabaseWriteTest = GateTest;

TEST_F(LoginDatabaseWriteTest, InsertsANewUserAndUpdatesAKnownOne) {
    LoginDatabase::WriteUser(7, "stored'; DROP TABLE users; --", false);
    EXPECT_EQ(LoginDbFile::Pwd(7), "stored'; DROP TABLE users; --");
    LoginDatabase::WriteUser(7, "", true);
    EXPECT_EQ(LoginDbFile::Pwd(7), "");
    EXPECT_EQ(LoginDbFile::Mode(), 0600u);
}

TEST_F(LoginDatabaseWriteTest, AnUnwritableFileLosesOnlyTheRemembering) {
    std::filesystem::create_directory("login.db");
    LoginDatabase::Users users;
    LoginDatabase::ReadUsers(users);
    LoginDatabase::WriteUser(7, "x", false);
    EXPECT_TRUE(users.empty());
}

}  // namespace
