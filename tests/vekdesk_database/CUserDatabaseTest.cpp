#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "CUtility.h"
#include "ForeignReader.h"
#include "main/LocalMessageStore.h"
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

std::string DatabasePath() { return CUtility::Instance()->GetFullPath("%d\\userdata.dat", kUserId); }

// The logon steps of the main window: create when missing, open, define the
// tables the file lacks.
class UserDatabaseTest : public testing::Test {
protected:
    void SetUp() override { Logon(); }
    void TearDown() override {
        CUserDatabase::Release();
        CMsgDlg::AnswerEvery(std::nullopt);
        CMsgDlg::TakeAnsweredBoxes();
    }
    void Logon() {
        CUserDatabase* db = CUserDatabase::Instance();
        db->Close();
        if (!std::filesystem::exists(DatabasePath())) {
            ASSERT_EQ(CUserDatabase::CreateDatabase(kUserId), 1);
        }
        ASSERT_TRUE(db->Open(ConnectionStringFor(DatabasePath()).c_str()));
        db->CreateTables();
    }
    // Content and time of each row of Chat, in the order stored.
    std::vector<std::pair<std::wstring, std::wstring>> ChatRows() {
        std::vector<std::pair<std::wstring, std::wstring>> rows;
        _RecordsetPtr found;
        if (!db()->Query(found, "SELECT Content, [Time] FROM Chat")) return rows;
        for (; !found->EndOfFile(); found->MoveNext())
            rows.emplace_back(CUserDatabase::TextOf(found->GetCollect("Content")),
                              CUserDatabase::StoredTextOf(found->GetCollect("Time")));
        return rows;
    }
    static std::vector<CString> Boxes() {
        std::vector<CString> texts;
        for (const CMsgDlg::ShownBox& box : CMsgDlg::TakeAnsweredBoxes()) texts.push_back(box.text);
        return texts;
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

// A file that lost tables (here one that holds the knowledge only) gets them
// back at logon, and keeps what it held.
TEST(UserDatabaseLogon, TablesTheFileLacksAreDefinedAgain) {
    std::filesystem::create_directories(std::filesystem::path(DatabasePath()).parent_path());
    ASSERT_TRUE(CUserDatabase::CreateEmptyFile(DatabasePath()));
    {
        CUserDatabase knowledgeOnly;
        ASSERT_TRUE(knowledgeOnly.Open(ConnectionStringFor(DatabasePath()).c_str()));
        ASSERT_TRUE(knowledgeOnly.CreateKnowledgeTables());
        ASSERT_EQ(knowledgeOnly.Execute(L"INSERT INTO Problem(Problem,ProblemSpell,GId) VALUES('价格','jiage',0)"), 1);
    }
    ASSERT_TRUE(LocalMessageStore::OpenForOperator(kUserId));
    CUserDatabase& db = *CUserDatabase::Instance();
    for (const char* table : {"Answer", "Problem", "Phrase", "Bulletin", "Chat", "LeaveWord", "[Group]"}) {
        _RecordsetPtr rows;
        EXPECT_TRUE(db.Query(rows, "SELECT * FROM %s", table)) << table;
    }
    EXPECT_TRUE(db.InsertChatLine({L"V1001", L"stored again", L"", L"访客"}));
    _RecordsetPtr rows;
    ASSERT_TRUE(db.Query(rows, "SELECT (SELECT count(*) FROM Chat) AS lines, (SELECT count(*) FROM Problem) AS questions"));
    EXPECT_EQ(static_cast<long>(rows->GetCollect("lines")), 1);
    EXPECT_EQ(static_cast<long>(rows->GetCollect("questions")), 1);
    EXPECT_EQ(LogText(), "");
    CUserDatabase::Release();
}

// Another program holding the file longer than a statement waits: the chat
// line is kept with the time it came, and stored before the next one.
TEST_F(UserDatabaseTest, ChatLineKeptOutByALockIsStoredBeforeTheNextLine) {
    ForeignReader reader(DatabasePath());
    ASSERT_TRUE(reader.Holds());
    EXPECT_TRUE(db()->InsertChatLine({L"V1001", L"first", L"", L"访客"}));
    EXPECT_TRUE(ChatRows().empty());
    reader.End();
    EXPECT_TRUE(db()->InsertChatLine({L"10002", L"second", L"2030-01-02 03:04:05", L"同事"}));
    const auto rows = ChatRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].first, L"first");
    EXPECT_EQ(rows[1], (std::pair<std::wstring, std::wstring>{L"second", L"2030-01-02 03:04:05"}));
    EXPECT_FALSE(rows[0].second.empty());
    EXPECT_LT(rows[0].second, rows[1].second);
    EXPECT_NE(LogText().find("database is locked"), std::string::npos);
    EXPECT_TRUE(Boxes().empty());
}

// What the lock keeps out for good is told once an opening: the lines still
// kept when the database closes, a write that failed.
TEST_F(UserDatabaseTest, WhatALockKeepsOutForGoodIsToldOnceAnOpening) {
    CMsgDlg::AnswerEvery(IDOK);
    ForeignReader reader(DatabasePath());
    ASSERT_TRUE(reader.Holds());
    EXPECT_TRUE(db()->InsertChatLine({L"V1001", L"kept", L"", L""}));
    EXPECT_TRUE(Boxes().empty());
    db()->Close();
    EXPECT_EQ(Boxes(), std::vector<CString>{L"保存失败！"});
    EXPECT_NE(LogText().find("Chat lines not stored, the file stayed locked by another program: 1"), std::string::npos) << LogText();

    ASSERT_TRUE(db()->Open(ConnectionStringFor(DatabasePath()).c_str()));
    EXPECT_EQ(db()->Execute(L"INSERT INTO Phrase(Ptype,Pname,Pcontent) VALUES('a','b','c')"), -1);
    ASSERT_TRUE(db()->PrepareCommand("INSERT INTO Bulletin(Uid,BTime,BContent,BState) VALUES(1,Now,?,1)"));
    ASSERT_TRUE(db()->AddTextParameter("BContent", L"公告"));
    EXPECT_EQ(db()->ExecuteCommand(), -1);
    EXPECT_EQ(Boxes(), std::vector<CString>{L"保存失败！"});
    reader.End();
    EXPECT_TRUE(ChatRows().empty());
}

// The open file however a path names it; no other file, not once closed.
TEST_F(UserDatabaseTest, HoldsItsFileHoweverThePathSpellsIt) {
    const std::filesystem::path file = DatabasePath();
    const std::filesystem::path link = TestProgramFolder::Path() / "link.dat";
    std::filesystem::create_symlink(file, link);
    const std::filesystem::path copy = TestProgramFolder::Path() / "copy.dat";
    std::filesystem::copy_file(file, copy);
    const struct {
        std::filesystem::path path;
        bool held;
    } cases[] = {
        {file, true},
        {file.parent_path() / ".." / file.parent_path().filename() / "userdata.dat", true},
        {link, true},
        {copy, false},
        {TestProgramFolder::Path() / "missing.dat", false},
    };
    for (const auto& c : cases) EXPECT_EQ(db()->HoldsFile(c.path.wstring()), c.held) << c.path;
    db()->Close();
    EXPECT_FALSE(db()->HoldsFile(file.wstring()));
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
