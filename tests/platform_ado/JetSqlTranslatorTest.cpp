#include "AdoDatabase.h"
#include "JetSqlTranslator.h"

#include <gtest/gtest.h>

namespace {

struct Translation {
    const char* jet;
    const char* sqlite;
};

class JetSqlTranslation : public testing::TestWithParam<Translation> {};

TEST_P(JetSqlTranslation, GivesSqliteText) {
    const JetSqlTranslator translator({"uname"});
    EXPECT_EQ(translator.Translate(GetParam().jet), GetParam().sqlite);
}

constexpr const char* kNow = "strftime('%Y-%m-%d %H:%M:%S','now','localtime')";

INSTANTIATE_TEST_SUITE_P(
    Statements, JetSqlTranslation,
    testing::Values(
        Translation{"CREATE TABLE [Answer]([AId]\t\t   COUNTER NOT NULL PRIMARY KEY,[Answer]\t   LONGCHAR,[PId]\t\t   "
                    "INTEGER,[GId]\t\t   INTEGER)",
                    "CREATE TABLE \"Answer\"(\"AId\"\t\t   INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\"Answer\"\t   TEXT "
                    "COLLATE NOCASE,\"PId\"\t\t   INTEGER,\"GId\"\t\t   INTEGER)"},
        Translation{"CREATE TABLE [Chat]([UId]\t\t\tVARCHAR(255),[Time]\t\t\tDATETIME)",
                    "CREATE TABLE \"Chat\"(\"UId\"\t\t\tTEXT COLLATE NOCASE,\"Time\"\t\t\tDATETIME)"},
        Translation{"CREATE TABLE t(a COUNTER, b MEMO, c TEXT(50), d LONG)",
                    "CREATE TABLE t(a INTEGER PRIMARY KEY AUTOINCREMENT, b TEXT COLLATE NOCASE, c TEXT COLLATE NOCASE, d "
                    "INTEGER)"},
        Translation{"SELECT top 1 PId, GId FROM Problem WHERE ? like '%'+ProblemSpell+'%' ORDER BY len(Problem) desc",
                    "SELECT PId, GId FROM Problem WHERE ? like '%'||ProblemSpell||'%' ORDER BY length(Problem) desc LIMIT 1"},
        Translation{"SELECT * FROM (SELECT DISTINCT TOP 2 a FROM t ORDER BY a) WHERE a > 1",
                    "SELECT * FROM (SELECT DISTINCT a FROM t ORDER BY a LIMIT 2) WHERE a > 1"},
        Translation{"INSERT INTO Bulletin(Uid,BTime,BContent,BState) VALUES(5,Now,?,1)",
                    "INSERT INTO Bulletin(Uid,BTime,BContent,BState) VALUES(5,"
                    "strftime('%Y-%m-%d %H:%M:%S','now','localtime'),?,1)"},
        Translation{"SELECT Now() AS t", "SELECT strftime('%Y-%m-%d %H:%M:%S','now','localtime') AS t"},
        Translation{"SELECT UName, Format([Time],'yyyy/mm/dd HH:MM:SS') AS ChatTime FROM Chat",
                    "SELECT UName, strftime('%Y/%m/%d %H:%M:%S',\"Time\") AS ChatTime FROM Chat"},
        Translation{"SELECT Format(d, \"yy-mm-dd hh:nn\") FROM t", "SELECT strftime('%y-%m-%d %H:%M',d) FROM t"},
        Translation{"SELECT * FROM Chat WHERE [Time] >= #2009-11-04# AND [Time] <= #11/5/2009 23:59:59#",
                    "SELECT * FROM Chat WHERE \"Time\" >= '2009-11-04 00:00:00' AND \"Time\" <= '2009-11-05 23:59:59'"},
        Translation{"SELECT * FROM Phrase WHERE Pname = \"it's \"\"x\"\"\"",
                    "SELECT * FROM Phrase WHERE Pname = 'it''s \"x\"'"},
        Translation{"SELECT PId + 1, max(GId)+1 FROM [Group]", "SELECT PId + 1, max(GId)+1 FROM \"Group\""},
        Translation{"SELECT a + b + 'x', (a) + 2 FROM t", "SELECT a || b || 'x', (a) + 2 FROM t"},
        Translation{"SELECT Pid FROM Phrase WHERE Pname like '%'+?+'%'OR Ptype like '%'+?+'%' order by Ptype",
                    "SELECT Pid FROM Phrase WHERE Pname like '%'||?||'%'OR Ptype like '%'||?||'%' order by Ptype"},
        Translation{"SELECT c.UName + x, [UName]+y, Content + z FROM Chat c",
                    "SELECT c.UName || x, \"UName\"||y, Content + z FROM Chat c"},
        Translation{"SELECT UId, last([time]) as lasttime FROM chat WHERE UName<>'' group by uid",
                    "SELECT UId, last(\"time\") as lasttime FROM chat WHERE UName<>'' group by uid"},
        Translation{"SELECT t.len, len(x), '[Now] + 1' FROM t", "SELECT t.len, length(x), '[Now] + 1' FROM t"},
        Translation{"SELECT @@IDENTITY AS id, '@@IDENTITY'", "SELECT last_insert_rowid() AS id, '@@IDENTITY'"},
        Translation{"SELECT '?' + [a b] FROM t", "SELECT '?' || \"a b\" FROM t"},
        // Statements cut short are read no further than they go.
        Translation{"CREATE ", "CREATE "},
        Translation{"CREATE TABLE t(a COUNTER PRIMARY", "CREATE TABLE t(a INTEGER PRIMARY KEY AUTOINCREMENT PRIMARY"}));

class JetSqlRefusal : public testing::TestWithParam<const char*> {};

TEST_P(JetSqlRefusal, RaisesComError) {
    EXPECT_THROW(JetSqlTranslator().Translate(GetParam()), _com_error);
}

INSTANTIATE_TEST_SUITE_P(Statements, JetSqlRefusal,
                         testing::Values("SELECT 'abc", "SELECT [abc", "SELECT #2009-13-01#", "SELECT Format(x) FROM t",
                                         "SELECT Format(x, 'dddd') FROM t"));

// The translated statements as the database runs them.
class JetSqlOnDatabase : public testing::Test {
protected:
    void SetUp() override {
        db.Run(L"CREATE TABLE [Chat]([UId]\t\t\tVARCHAR(255),[Content]\t\tLONGCHAR,[Time]\t\t\tDATETIME,"
               L"[UName]\t\t\tVARCHAR(255))");
        db.Run(L"CREATE TABLE [Phrase]([Pid]\t\t\tCOUNTER NOT NULL PRIMARY KEY,[Ptype]\t\t\tLONGCHAR,"
               L"[Pname]\t\t\tLONGCHAR,[Pcontent]\t\tLONGCHAR)");
    }
    void AddChat(const wchar_t* uid, const wchar_t* time, const wchar_t* name) {
        db.Run(std::wstring(L"INSERT INTO Chat(UId,Content,[Time],UName) VALUES('") + uid + L"','c',#" + time + L"#,'" +
               name + L"')");
    }
    std::wstring Column(_RecordsetPtr rows, const wchar_t* name) {
        std::wstring values;
        for (; !rows->EndOfFile(); rows->MoveNext()) values += static_cast<std::wstring>(rows->GetCollect(name)) + L";";
        return values;
    }
    AdoDatabase db;
};

TEST_F(JetSqlOnDatabase, CounterNumbersRowsAndTextIgnoresAsciiCaseOnly) {
    for (const wchar_t* type : {L"b", L"A", L"a", L"甲", L"B"})
        db.Run(std::wstring(L"INSERT INTO Phrase(Ptype, Pname) VALUES('") + type + L"', 'n')");
    EXPECT_EQ(static_cast<long>(db.Scalar(L"SELECT max(Pid) FROM Phrase")), 5);
    EXPECT_EQ(static_cast<long>(db.Scalar(L"SELECT count(*) FROM Phrase WHERE Ptype = 'a'")), 2);
    EXPECT_EQ(static_cast<long>(db.Scalar(L"SELECT count(*) FROM Phrase WHERE Ptype like 'B%'")), 2);
    EXPECT_EQ(static_cast<long>(db.Scalar(L"SELECT count(*) FROM Phrase WHERE Ptype like '_'")), 5);
    EXPECT_EQ(Column(db.connection->Execute(L"SELECT Ptype FROM Phrase ORDER BY Ptype, Pid", nullptr), L"Ptype"),
              L"A;a;b;B;甲;");
}

TEST_F(JetSqlOnDatabase, NowAndFormatGiveDateTexts) {
    db.Run(L"INSERT INTO Chat(UId,Content,[Time],UName) VALUES('u','c',Now,'')");
    const _variant_t stored = db.Scalar(L"SELECT [Time] FROM Chat");
    EXPECT_EQ(stored.GetKind(), _variant_t::Kind::Date);
    AddChat(L"v", L"2009-11-04 09:05:01", L"");
    EXPECT_EQ(static_cast<std::wstring>(
                  db.Scalar(L"SELECT Format([Time],'yyyy/mm/dd HH:MM:SS') AS ChatTime FROM Chat WHERE UId='v'")),
              L"2009/11/04 09:05:01");
}

TEST_F(JetSqlOnDatabase, VisitorSearchOfTheRecordManagerRuns) {
    AddChat(L"visitor-key-0001", L"2009-11-04 10:00:00", L"Ann");
    AddChat(L"visitor-key-0001", L"2009-11-05 10:00:00", L"Ann");
    AddChat(L"visitor-key-0002", L"2009-11-06 10:00:00", L"Bob");
    AddChat(L"10001", L"2009-11-07 10:00:00", L"Colleague Ann");
    _CommandPtr command;
    command.CreateInstance();
    command->PutRefActiveConnection(db.connection);
    command->PutCommandText(
        L"SELECT UId,UName FROM (SELECT distinct(c.UId),c.UName ,Time FROM chat c, (SELECT UId, last([time]) as "
        L"lasttime FROM chat WHERE UName<>'' group by uid) a WHERE c.UId = a.UId and c.[time] = a.lasttime order by "
        L"c.UId) WHERE len(UId) > 10 and UName like '%'+?+'%' order by [time] desc");
    command->GetParameters()->Append(command->CreateParameter(L"UName", adVarChar, adParamInput, 1, L"n"));
    EXPECT_EQ(Column(command->Execute(nullptr), L"UId"), L"visitor-key-0001;");
}

TEST_F(JetSqlOnDatabase, LastTakesTheLastStoredRowOfEachGroup) {
    AddChat(L"a", L"2009-11-05 10:00:00", L"x");
    AddChat(L"b", L"2009-11-01 10:00:00", L"x");
    AddChat(L"a", L"2009-11-03 10:00:00", L"x");
    EXPECT_EQ(Column(db.connection->Execute(
                         L"SELECT UId, last([time]) as lasttime FROM chat group by uid order by uid", nullptr),
                     L"lasttime"),
              L"2009-11-03 10:00:00;2009-11-01 10:00:00;");
}

}  // namespace
