#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "CUtility.h"
#include "EventWait.h"
#include "FileRefusal.h"
#include "ForeignConnection.h"
#include "ForeignReader.h"
#include "ForeignWriter.h"
#include "main/ClientEnd.h"
#include "main/LocalMessageStore.h"
#include "OperatorFileTest.h"
#include "ShownWindows.h"
#include "TestFiles.h"
#include "TestProgramFolder.h"
#include "WideText.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr int kUserId = 1234;

std::wstring ConnectionStringFor(const std::string& path) {
    return L"Provider=Microsoft.JET.OLEDB.4.0;Data source=\"" + WideText::FromUtf8(path) + L"\"";
}

std::filesystem::path LogFile() { return TestProgramFolder::Path() / "log.txt"; }

std::string LogText() { return TestFiles::Contents(LogFile()); }

std::string DatabasePath() { return CUtility::Instance()->GetFullPath("%d\\userdata.dat", kUserId); }

// What the log says of the rows kept when the database closed, in order,
// without the lines' times.
std::vector<std::string> ClosingLog() {
    std::vector<std::string> said;
    std::istringstream log(LogText());
    constexpr std::size_t kStamp = sizeof("2030-01-02 03:04:05 ") - 1;
    for (std::string line; std::getline(log, line);)
        if (line.find("database clos") != std::string::npos || line.find("Rows not stored") != std::string::npos)
            said.push_back(line.substr(kStamp));
    return said;
}

// Another program in the middle of writing a file in its rollback journal:
// its exclusive lock keeps every other connection from reading it too.
class ForeignCommit : public ForeignConnection {
public:
    explicit ForeignCommit(const std::filesystem::path& file)
        : ForeignConnection(file, SQLITE_OPEN_READWRITE, 0, "BEGIN EXCLUSIVE", "ROLLBACK") {}
};

CMsgDlg* ShownBox() {
    const std::vector<CMsgDlg*> boxes = ShownWindows<CMsgDlg>();
    return boxes.empty() ? nullptr : boxes.front();
}

// A text longer than a page of the file: a row that holds it needs a new page.
const std::wstring kPageLong(3000, L'长');

long RowsOf(const char* table) {
    _RecordsetPtr rows;
    if (!CUserDatabase::Instance()->Query(rows, "SELECT * FROM %s", table)) return -1;
    return rows->RecordCount();
}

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

// Another program writing the file keeps lines out for longer than a moment:
// each is kept with the time it came, the ones behind the first wait for no
// lock, and all are stored, in order and once, by themselves soon after the
// lock goes.
TEST_F(UserDatabaseTest, LinesALockKeepsOutAreStoredByThemselvesOnceItGoes) {
    ForeignWriter writer(DatabasePath());
    ASSERT_TRUE(writer.Holds());
    const std::vector<std::pair<std::wstring, std::wstring>> lines = {
        {L"first", L"2030-01-02 03:04:05"}, {L"second", L"2030-01-02 03:04:05"}, {L"third", L"2030-01-02 03:04:07"}};
    for (const auto& [words, time] : lines) EXPECT_TRUE(db()->InsertChatLine({L"V1001", words, time, L"访客"}));
    EXPECT_TRUE(ChatRows().empty());
    EXPECT_EQ(TestFiles::Occurrences(LogFile(), "database is locked"), 1u) << LogText();
    writer.End();
    ASSERT_TRUE(EventWait::Until([&] { return ChatRows().size() >= lines.size(); }));
    EXPECT_EQ(ChatRows(), lines);
    EXPECT_TRUE(Boxes().empty());
}

// An ending stores what a lock kept out once the lock goes within a few
// seconds, without a word to the operator. (In the rollback journal a
// reader keeps writes out.)
TEST_F(UserDatabaseTest, AnEndingWaitsAFewSecondsForTheLockToGo) {
    CMsgDlg::AnswerEvery(IDOK);
    {
        const ReaderForAWhile reader(DatabasePath(), std::chrono::milliseconds(500));
        ASSERT_TRUE(reader.Held());
        EXPECT_TRUE(db()->InsertChatLine({L"V1001", L"kept", L"2030-01-02 03:04:05", L""}));
        EXPECT_TRUE(CUserDatabase::Release());
    }
    EXPECT_EQ(ClosingLog(), (std::vector<std::string>{"Rows kept when the database closes: 1",
                                                      "Kept rows stored when the database closed: 1"}));
    Logon();
    EXPECT_EQ(ChatRows(), (std::vector<std::pair<std::wstring, std::wstring>>{{L"kept", L"2030-01-02 03:04:05"}}));
    EXPECT_TRUE(Boxes().empty());
}

// A file that stays locked: the ending logs how many rows it keeps before it
// waits, and how many it could not store before it tells the operator once;
// it says it dropped them; a second ending does nothing. A write of anything else the lock keeps out is told once an
// opening.
TEST_F(UserDatabaseTest, WhatALockKeepsOutForGoodIsToldOnce) {
    CMsgDlg::AnswerEvery(IDOK);
    ForeignWriter writer(DatabasePath());
    ASSERT_TRUE(writer.Holds());
    EXPECT_TRUE(db()->InsertChatLine({L"V1001", L"kept", L"", L""}));
    EXPECT_TRUE(db()->InsertChatLine({L"V1001", L"kept too", L"", L""}));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(CUserDatabase::Release());
    const std::vector<CMsgDlg::ShownBox> told = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, CString(L"保存失败！"));
    EXPECT_EQ(told[0].caption, CString(L"Vekora"));
    EXPECT_EQ(told[0].flags, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(ClosingLog(), (std::vector<std::string>{"Rows kept when the database closes: 2",
                                                      "Rows not stored, the file refused them: 2",
                                                      "Rows dropped when the database closed: 2"}));
    EXPECT_TRUE(CUserDatabase::Release());
    EXPECT_TRUE(Boxes().empty());

    Logon();
    EXPECT_EQ(db()->Execute(L"INSERT INTO Phrase(Ptype,Pname,Pcontent) VALUES('a','b','c')"), -1);
    ASSERT_TRUE(db()->PrepareCommand("INSERT INTO Phrase(Ptype,Pname,Pcontent) VALUES('a','b',?)"));
    ASSERT_TRUE(db()->AddTextParameter("Pcontent", L"短语"));
    EXPECT_EQ(db()->ExecuteCommand(), -1);
    EXPECT_EQ(Boxes(), std::vector<CString>{L"保存失败！"});
    writer.End();
    EXPECT_TRUE(ChatRows().empty());
}

// The box of an ending is up with no window left: rows that come meanwhile
// go to the open connection and are stored once the lock goes, and an ending
// asked for meanwhile leaves it to this one.
TEST_F(UserDatabaseTest, RowsThatComeWhileAnEndingTellsTheOperatorAreStored) {
    std::optional<ForeignWriter> writer(std::in_place, DatabasePath());
    ASSERT_TRUE(writer->Holds());
    ASSERT_TRUE(db()->InsertChatLine({L"V1001", L"before", L"2030-01-02 03:04:05", L""}));
    int shown = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        CMsgDlg* box = ShownBox();
        if (!box) return;
        ++shown;
        EXPECT_EQ(box->m_text, CString(L"保存失败！"));
        EXPECT_EQ(box->m_caption, CString(L"Vekora"));
        EXPECT_TRUE(CUserDatabase::Instance()->InsertChatLine({L"V1001", L"during", L"2030-01-02 03:04:06", L""}));
        EXPECT_TRUE(CUserDatabase::Release());
        writer.reset();
        box->EndDialog(IDOK);
    });
    answer.start(20);
    EXPECT_TRUE(CUserDatabase::Release());
    answer.stop();
    EXPECT_EQ(shown, 1);
    Logon();
    EXPECT_EQ(ChatRows(), (std::vector<std::pair<std::wstring, std::wstring>>{{L"before", L"2030-01-02 03:04:05"},
                                                                             {L"during", L"2030-01-02 03:04:06"}}));
}

// The client ends while a closing (here one a logon of another operator
// makes) tells the operator of rows it cannot store: the end leaves them to
// that closing, which drops them, and the program says it lost rows.
TEST_F(UserDatabaseTest, AnEndDuringAClosingsBoxCountsTheRowsThatClosingDrops) {
    ForeignWriter writer(DatabasePath());
    ASSERT_TRUE(writer.Holds());
    ASSERT_TRUE(db()->InsertChatLine({L"V1001", L"kept", L"2030-01-02 03:04:05", L""}));
    const std::size_t droppedBefore = CUserDatabase::DroppedRows();
    bool ended = false;
    QTimer endAtTheBox;
    QObject::connect(&endAtTheBox, &QTimer::timeout, [&] {
        CMsgDlg* box = ShownBox();
        if (!box || ended) return;
        ended = true;
        ClientEnd::Finish(nullptr);
        box->EndDialog(IDOK);
    });
    endAtTheBox.start(20);
    EXPECT_FALSE(db()->Close());
    EXPECT_TRUE(ended);
    EXPECT_EQ(CUserDatabase::DroppedRows(), droppedBefore + 1);
    EXPECT_TRUE(ClientEnd::RowsLost());
}

using ChatRowList = std::vector<std::pair<std::wstring, std::wstring>>;

// The operator's file refusing writes in each way a file or its disk can.
class RefusedFileTest : public UserDatabaseTest, public testing::WithParamInterface<FileRefusal::Kind> {
protected:
    static std::unique_ptr<FileRefusal> Refuse(FileRefusal::Kind kind) {
        return std::make_unique<FileRefusal>(kind, DatabasePath(), [](const std::wstring& statement) {
            CUserDatabase::Instance()->Execute(L"%ls", statement.c_str());
        });
    }
    // A lock goes by itself; the operator hears of the rest.
    std::vector<CString> ToldOnce() const {
        if (GetParam() == FileRefusal::Kind::Locked) return {};
        return {L"保存失败！"};
    }
    // The boxes shown until as many as ToldOnce came; more would be seen by
    // the next look.
    std::vector<CString> ToldSoon() const {
        std::vector<CString> told;
        EventWait::Until([&] {
            for (const CString& box : Boxes()) told.push_back(box);
            return told.size() >= ToldOnce().size();
        });
        return told;
    }
};

// Lines the file refuses are kept with the times they came and told once a
// spell (a box, not one a line); once the file takes writes again they are
// stored by themselves, once and in order, and a later spell is told again.
// A write of the operator's own that the file refuses is lost, and told
// once a spell: with the spell's box when there was one (a lock tells
// nothing of the lines it keeps).
TEST_P(RefusedFileTest, LinesAreKeptToldOnceASpellAndStoredInOrderOnceTheFileTakesThem) {
    CMsgDlg::AnswerEvery(IDOK);
    std::unique_ptr<FileRefusal> refusal = Refuse(GetParam());
    if (!refusal->Held()) GTEST_SKIP() << "this machine cannot make a file refuse writes that way";
    const ChatRowList lines = {{L"第一句", L"2030-01-02 03:04:05"},
                               {L"第二句", L"2030-01-02 03:04:05"},
                               {L"第三句", L"2030-01-02 03:04:07"}};
    for (const auto& [words, time] : lines) EXPECT_TRUE(db()->InsertChatLine({L"V1001", words, time, kPageLong}));
    EXPECT_EQ(ToldSoon(), ToldOnce());
    for (int write = 0; write < 2; ++write) {
        ASSERT_TRUE(db()->PrepareCommand("INSERT INTO Phrase(Ptype,Pname,Pcontent) VALUES('a','b',?)"));
        ASSERT_TRUE(db()->AddTextParameter("Pcontent", kPageLong));
        EXPECT_EQ(db()->ExecuteCommand(), -1);
    }
    EXPECT_EQ(Boxes(), ToldOnce().empty() ? std::vector<CString>{L"保存失败！"} : std::vector<CString>{});
    refusal->Lift();
    ASSERT_TRUE(EventWait::Until([&] { return ChatRows().size() >= lines.size(); }));
    EXPECT_EQ(ChatRows(), lines);

    refusal = Refuse(GetParam());
    ASSERT_TRUE(refusal->Held());
    const std::pair<std::wstring, std::wstring> later = {L"后来的一句", L"2030-01-02 03:05:00"};
    EXPECT_TRUE(db()->InsertChatLine({L"V1001", later.first, later.second, kPageLong}));
    EXPECT_EQ(ToldSoon(), ToldOnce());
    refusal->Lift();
    ASSERT_TRUE(EventWait::Until([&] { return ChatRows().size() > lines.size(); }));
    ChatRowList all = lines;
    all.push_back(later);
    EXPECT_EQ(ChatRows(), all);
    EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedFileTest,
                         testing::Values(FileRefusal::Kind::Locked, FileRefusal::Kind::DiskFull,
                                         FileRefusal::Kind::Moved, FileRefusal::Kind::JournalRefused,
                                         FileRefusal::Kind::Unwritable),
                         [](const testing::TestParamInfo<FileRefusal::Kind>& info) {
                             return testing::PrintToString(info.param);
                         });

// The operator is told of a full disk while lines keep coming: they go
// behind the first without a second box, and once the disk takes them (the
// box still up) they are stored once and in order; a line after that is
// stored at once.
TEST_F(UserDatabaseTest, LinesThatComeWhileTheOperatorIsToldAreStoredOnceAndInOrder) {
    FileRefusal full(FileRefusal::Kind::DiskFull, DatabasePath(),
                     [this](const std::wstring& statement) { db()->Execute(L"%ls", statement.c_str()); });
    const ChatRowList lines = {{L"一", L"2030-01-02 03:04:05"},
                               {L"二", L"2030-01-02 03:04:06"},
                               {L"三", L"2030-01-02 03:04:07"},
                               {L"四", L"2030-01-02 03:04:08"}};
    ChatRowList storedWhileUp;
    bool answered = false;
    QTimer operatorAtTheBox;
    QObject::connect(&operatorAtTheBox, &QTimer::timeout, [&] {
        CMsgDlg* box = ShownBox();
        if (!box) return;
        operatorAtTheBox.stop();
        EXPECT_EQ(box->m_text, CString(L"保存失败！"));
        // A second box would be answered at once, and counted.
        CMsgDlg::AnswerEvery(IDOK);
        for (std::size_t line = 1; line < 3; ++line)
            EXPECT_TRUE(db()->InsertChatLine({L"V1001", lines[line].first, lines[line].second, kPageLong}));
        full.Lift();
        EXPECT_TRUE(EventWait::Until([&] { return ChatRows().size() >= 3; }));
        EXPECT_TRUE(db()->InsertChatLine({L"V1001", lines[3].first, lines[3].second, kPageLong}));
        storedWhileUp = ChatRows();
        box->EndDialog(IDOK);
        answered = true;
    });
    operatorAtTheBox.start(20);
    EXPECT_TRUE(db()->InsertChatLine({L"V1001", lines[0].first, lines[0].second, kPageLong}));
    ASSERT_TRUE(EventWait::Until([&] { return answered; }));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(storedWhileUp, lines);
    EXPECT_EQ(ChatRows(), lines);
}

// The program ends while the operator is told of a full disk: the end
// drops what the disk still refuses and says so, shows no second box over
// the first, and the box goes with it.
TEST_F(UserDatabaseTest, AnEndWhileTheOperatorIsToldOfAFullDiskDropsWhatItRefuses) {
    FileRefusal full(FileRefusal::Kind::DiskFull, DatabasePath(),
                     [this](const std::wstring& statement) { db()->Execute(L"%ls", statement.c_str()); });
    std::optional<bool> storedAll;
    QTimer endAtTheBox;
    QObject::connect(&endAtTheBox, &QTimer::timeout, [&] {
        CMsgDlg* box = ShownBox();
        if (!box || storedAll) return;
        // A second box would be answered at once, and counted.
        CMsgDlg::AnswerEvery(IDOK);
        storedAll = CUserDatabase::Release();
        box->EndDialog(IDOK);
    });
    endAtTheBox.start(20);
    EXPECT_TRUE(db()->InsertChatLine({L"V1001", L"一", L"2030-01-02 03:04:05", kPageLong}));
    ASSERT_TRUE(EventWait::Until([&] { return storedAll.has_value() && !ShownBox(); }));
    EXPECT_EQ(storedAll, std::optional<bool>(false));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(ClosingLog(), (std::vector<std::string>{"Rows kept when the database closes: 1",
                                                      "Rows not stored, the file refused them: 1",
                                                      "Rows dropped when the database closed: 1"}));
}

// Another program keeps the file from being read: whether a table is there
// is not known, so none is defined and nothing is told.
TEST_F(UserDatabaseTest, NoTableIsDefinedWhileTheFileCannotBeRead) {
    CMsgDlg::AnswerEvery(IDOK);
    ForeignCommit commit(DatabasePath());
    ASSERT_TRUE(commit.Holds());
    db()->CreateTables();
    EXPECT_EQ(LogText().find("CREATE TABLE"), std::string::npos) << LogText();
    EXPECT_TRUE(Boxes().empty());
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
    EXPECT_TRUE(CUserDatabase::Release());
    EXPECT_TRUE(CUserDatabase::Release());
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

// Another program that reads the file keeps no line out.
TEST_F(OperatorFileTest, AnotherProgramReadingTheFileKeepsNoLineOut) {
    ASSERT_TRUE(LocalMessageStore::OpenForOperator(kUserId));
    ForeignReader reader(DatabasePath());
    ASSERT_TRUE(reader.Holds());
    EXPECT_TRUE(db().InsertChatLine({L"V1001", L"read meanwhile", L"", L""}));
    EXPECT_EQ(RowsOf("Chat"), 1);
    EXPECT_EQ(LogText(), "");
}

// Another program in the middle of writing the file while the operator logs
// on: the file opens, no table is defined, nothing is told, and a line is
// kept until the lock goes.
TEST_F(OperatorFileTest, AFileLockedAtLogonOpensWithoutDefiningTablesOrTelling) {
    ASSERT_EQ(CUserDatabase::CreateDatabase(kUserId), 1);
    {
        CUserDatabase file;
        ASSERT_TRUE(file.Open(ConnectionStringFor(DatabasePath()).c_str()));
        file.CreateTables();
    }
    ForeignCommit commit(DatabasePath());
    ASSERT_TRUE(commit.Holds());
    ASSERT_TRUE(LocalMessageStore::OpenForOperator(kUserId));
    EXPECT_TRUE(db().InsertChatLine({L"V1001", L"kept", L"", L""}));
    EXPECT_EQ(LogText().find("CREATE TABLE"), std::string::npos) << LogText();
    EXPECT_TRUE(CMsgDlg::TakeAnsweredBoxes().empty());
    commit.End();
    EXPECT_TRUE(EventWait::Until([] { return RowsOf("Chat") == 1; }));
}

// Another program writes the file while the logon finds tables missing:
// nothing of the operator's is lost, so nothing is told; a line is kept
// rather than dropped for want of its table, and once the program lets go
// the tables are made and the line stored.
TEST_F(OperatorFileTest, TablesMissingWhileAnotherProgramWritesAreMadeOnceItLetsGo) {
    std::filesystem::create_directories(std::filesystem::path(DatabasePath()).parent_path());
    ASSERT_TRUE(CUserDatabase::CreateEmptyFile(DatabasePath()));
    std::optional<ForeignWriter> writer(std::in_place, DatabasePath());
    ASSERT_TRUE(writer->Holds());
    {
        CUserDatabase file;
        ASSERT_TRUE(file.Open(ConnectionStringFor(DatabasePath()).c_str()));
        EXPECT_FALSE(file.CreateTables());
    }
    ASSERT_TRUE(LocalMessageStore::OpenForOperator(kUserId));
    EXPECT_TRUE(db().InsertChatLine({L"V1001", L"kept", L"", L""}));
    EXPECT_EQ(RowsOf("Chat"), -1);
    writer.reset();
    EXPECT_TRUE(EventWait::Until([] { return RowsOf("Chat") == 1; }));
    EXPECT_TRUE(CMsgDlg::TakeAnsweredBoxes().empty());
}

// Another program writing the file: the leave-words the server sends are kept
// as chat lines are, one sent again meanwhile is stored once, and the logon
// after a lost link keeps the file open with what it keeps.
TEST_F(OperatorFileTest, RowsTheServerSentAreKeptAcrossALogonAndStoredOnce) {
    ASSERT_TRUE(LocalMessageStore::OpenForOperator(kUserId));
    ForeignWriter writer(DatabasePath());
    ASSERT_TRUE(writer.Holds());
    const std::vector<std::wstring> fields = {L"2030-01-02 03:04:05", L"张三", L"a@b.c", L"123", L"请回电"};
    LocalMessageStore::AddLeaveWord(fields);
    ASSERT_TRUE(LocalMessageStore::OpenForOperator(kUserId));
    LocalMessageStore::AddLeaveWord(fields);
    EXPECT_EQ(RowsOf("LeaveWord"), 0);
    writer.End();
    ASSERT_TRUE(EventWait::Until([] { return RowsOf("LeaveWord") > 0; }));
    EXPECT_TRUE(LocalMessageStore::HasLeaveWord(fields));
    EXPECT_EQ(RowsOf("LeaveWord"), 1);
    EXPECT_TRUE(CMsgDlg::TakeAnsweredBoxes().empty());
}

// Leave-words and bulletins the server sends while the disk is full are
// kept as chat lines are, in the order they came, told once with them, and
// stored once the disk takes them.
TEST_F(OperatorFileTest, RowsTheServerSendsWhileTheDiskIsFullAreKeptAndStoredAfter) {
    ASSERT_TRUE(LocalMessageStore::OpenForOperator(kUserId));
    FileRefusal full(FileRefusal::Kind::DiskFull, DatabasePath(),
                     [](const std::wstring& statement) { db().Execute(L"%ls", statement.c_str()); });
    const std::vector<std::wstring> fields = {L"2030-01-02 03:04:05", L"张三", L"a@b.c", L"123", kPageLong};
    LocalMessageStore::AddLeaveWord(fields);
    EXPECT_TRUE(LocalMessageStore::AddStoredBulletin(L"1002", L"2030-01-02 03:04:06", kPageLong));
    EXPECT_TRUE(db().InsertChatLine({L"V1001", L"在吗", L"2030-01-02 03:04:07", kPageLong}));
    EXPECT_EQ(RowsOf("LeaveWord"), 0);
    EXPECT_EQ(RowsOf("Bulletin"), 0);
    std::size_t told = 0;
    EXPECT_TRUE(EventWait::Until([&] { return (told += CMsgDlg::TakeAnsweredBoxes().size()) > 0; }));
    full.Lift();
    ASSERT_TRUE(EventWait::Until([] { return RowsOf("Chat") == 1; }));
    EXPECT_TRUE(LocalMessageStore::HasLeaveWord(fields));
    EXPECT_EQ(RowsOf("LeaveWord"), 1);
    EXPECT_EQ(RowsOf("Bulletin"), 1);
    EXPECT_EQ(told + CMsgDlg::TakeAnsweredBoxes().size(), 1u);
}

}  // namespace
