#include "common/CUserDatabase.h"
#include "CUtility.h"
#include "TestProgramFolder.h"
#include "WideText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr int kUserId = 1234;

std::wstring ConnectionStringFor(const std::string& path) {
    return L"Provider=Microsoft.JET.OLEDB.4.0;Data source=\"" + WideText::FromUtf8(path) + L"\"";
}

std::string LogText() {
    std::ifstream log(TestProgramFolder::Path() / "log.txt");
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
}

// The logon steps of the main window: create when missing, open, define tables.
class UserDatabaseTest : public testing::Test {
protected:
    void SetUp() override { Logon(); }
    void TearDown() override { CUserDatabase::Release(); }
    void Logon() {
        CUserDatabase* db = CUserDatabase::Instance();
        db->Close();
        const std::string path = CUtility::Instance()->GetFullPath("%d\\userdata.dat", kUserId);
        const bool created = !std::filesystem::exists(path);
        if (created) {
            ASSERT_EQ(CUserDatabase::CreateDatabase(kUserId), 1);
        }
        ASSERT_TRUE(db->Open(ConnectionStringFor(path).c_str()));
        if (created) db->CreateTables();
    }
    long InsertChat(const char* uid, const std::wstring& content) {
        CUserDatabase* db = CUserDatabase::Instance();
        EXPECT_TRUE(db->PrepareCommand("INSERT INTO Chat(UId,[Content],[Time],[UName]) VALUES(?,?,Now,'')"));
        EXPECT_TRUE(db->AddParameter("UId", uid, static_cast<long>(strlen(uid)), adVarChar, adParamInput));
        EXPECT_TRUE(db->AddParameter("Content", content, static_cast<long>(content.size()), adVarChar, adParamInput));
        return db->ExecuteCommand();
    }
    CUserDatabase* db() { return CUserDatabase::Instance(); }
};

TEST_F(UserDatabaseTest, FirstLogonMakesFolderFileAndTablesAndTheNextOneOnlyOpens) {
    for (const char* table : {"Answer", "Problem", "Phrase", "Bulletin", "Chat", "LeaveWord", "[Group]"}) {
        _RecordsetPtr rows;
        EXPECT_TRUE(db()->Query(rows, "SELECT * FROM %s", table)) << table;
    }
    EXPECT_EQ(CUserDatabase::CreateDatabase(kUserId), 0);
    EXPECT_EQ(InsertChat("visitor", L"kept"), 1);
    Logon();
    EXPECT_EQ(LogText(), "");
    _RecordsetPtr rows;
    ASSERT_TRUE(db()->Query(rows, "SELECT Content FROM Chat"));
    EXPECT_EQ(static_cast<std::wstring>(rows->GetCollect("Content")), L"kept");
}

TEST_F(UserDatabaseTest, BoundTextsAreStoredUnchanged) {
    const std::wstring text = L"it's 好的 -- '; DROP TABLE Chat";
    EXPECT_EQ(InsertChat("10001", text), 1);
    ASSERT_TRUE(db()->PrepareCommand("select Content, [Time] FROM Chat WHERE UId=?"));
    ASSERT_TRUE(db()->AddParameter("UId", L"10001", 5, adVarChar, adParamInput));
    _RecordsetPtr rows;
    EXPECT_EQ(db()->ExecuteQuery(rows), 1);
    ASSERT_FALSE(rows->EndOfFile());
    EXPECT_EQ(static_cast<std::wstring>(rows->GetCollect("Content")), text);
    EXPECT_EQ(rows->GetCollect("Time").GetKind(), _variant_t::Kind::Date);
}

TEST_F(UserDatabaseTest, SelectWithNoRowsReportsZeroNotFailure) {
    ASSERT_TRUE(db()->PrepareCommand("SELECT GId, PId FROM Problem WHERE problemSpell=?"));
    ASSERT_TRUE(db()->AddParameter("ProblemSpell", L"abc", 3, adVarChar, adParamInput));
    _RecordsetPtr rows;
    EXPECT_EQ(db()->ExecuteQuery(rows), 0);
    EXPECT_TRUE(rows->EndOfFile());
}

TEST_F(UserDatabaseTest, StatementNotStartingWithSelectRunsWithoutKeepingRows) {
    InsertChat("a", L"x");
    _RecordsetPtr before;
    for (const char* statement : {"  SELECT * FROM Chat", "\tselect * FROM Chat"}) {
        ASSERT_TRUE(db()->PrepareCommand("%s", statement));
        _RecordsetPtr rows = before;
        EXPECT_NE(db()->ExecuteQuery(rows), -1) << statement;
        EXPECT_TRUE(rows == before) << statement;
    }
}

TEST_F(UserDatabaseTest, FailedCommandLeavesAFreshCommandBehind) {
    ASSERT_TRUE(db()->PrepareCommand("INSERT INTO Nowhere(a) VALUES(?)"));
    ASSERT_TRUE(db()->AddParameter("a", L"x", 1, adVarChar, adParamInput));
    EXPECT_EQ(db()->ExecuteCommand(), -1);
    EXPECT_NE(LogText().find("sql INSERT INTO Nowhere(a) VALUES(?) failed;\tSource = SQLite\tDescription = no such "
                             "table: Nowhere"),
              std::string::npos)
        << LogText();
    EXPECT_EQ(InsertChat("a", L"y"), 1);
}

TEST_F(UserDatabaseTest, GroupTableServesTheImportStatements) {
    ASSERT_TRUE(db()->PrepareCommand("INSERT INTO [Group](GId,GName) VALUES(%d,?)", 3));
    ASSERT_TRUE(db()->AddParameter("GName", L"售后", 2, adVarChar, adParamInput));
    EXPECT_EQ(db()->ExecuteCommand(), 1);
    _RecordsetPtr rows;
    ASSERT_TRUE(db()->Query(rows, "SELECT max(GId) as g FROM [Group]"));
    EXPECT_EQ(static_cast<long>(rows->GetCollect("g")), 3);
}

TEST_F(UserDatabaseTest, TooLongStatementsAreRefusedAndLogged) {
    const std::string words(3000, 'x');
    _RecordsetPtr rows;
    EXPECT_FALSE(db()->Query(rows, "SELECT %s FROM Chat", words.c_str()));
    EXPECT_FALSE(db()->PrepareCommand("SELECT %s FROM Chat", words.c_str()));
    EXPECT_EQ(db()->Execute(L"DELETE FROM Chat WHERE UId = '%s'", words.c_str()), 0);  // 3000 fit in 4095
    EXPECT_EQ(db()->Execute(L"DELETE FROM Chat WHERE UId = '%ls'", std::wstring(5000, L'x').c_str()), -1);
    const std::string log = LogText();
    size_t refusals = 0;
    for (size_t at = log.find("it was not run"); at != std::string::npos; at = log.find("it was not run", at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 3u) << log;
}

TEST_F(UserDatabaseTest, AfterCloseEverythingFailsAndLeavesThePointerAlone) {
    db()->Close();
    _RecordsetPtr rows;
    EXPECT_FALSE(db()->Query(rows, "SELECT * FROM Chat"));
    EXPECT_TRUE(rows == nullptr);
    EXPECT_EQ(db()->Execute(L"DELETE FROM Chat"), -1);
    EXPECT_EQ(InsertChat("a", L"b"), -1);
}

TEST_F(UserDatabaseTest, SingletonIsMadeOnFirstUseAndReleased) {
    CUserDatabase* first = CUserDatabase::Instance();
    EXPECT_EQ(CUserDatabase::Instance(), first);
    CUserDatabase::Release();
    CUserDatabase::Release();
    CUserDatabase fresh;
    EXPECT_EQ(fresh.Execute(L"SELECT 1"), -1);
    EXPECT_FALSE(fresh.PrepareCommand("SELECT 1"));
    EXPECT_EQ(fresh.ExecuteCommand(), -1);
}

TEST(UserDatabaseOpen, FileThatIsNoDatabaseIsRefusedWithOneLogLine) {
    const auto file = TestProgramFolder::Path() / "notes.dat";
    std::ofstream(file) << "plain words, not a database, long enough to fill the header of one";
    CUserDatabase db;
    EXPECT_FALSE(db.Open(ConnectionStringFor(file.string()).c_str()));
    const std::string log = LogText();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("Source = ADODB.Connection\tDescription = "), std::string::npos) << log;
}

}  // namespace
