// The robot page's export and import of the knowledge file, read back with
// plain SQLite.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CFileDialog.h"
#include "chat/RobotKnowledge.h"
#include "common/CUserDatabase.h"
#include "main/LocalMessageStore.h"
#include "options/CRobotSetDlg.h"
#include "robot/KnowledgeFile.h"
#include "OptionsFixture.h"
#include "TestProgramFolder.h"

namespace {

// The second operator, whose own knowledge receives the import in the merge test.
constexpr int kOtherId = 1002;
// Marker texts put into Chat and LeaveWord; finding neither in the exported bytes shows those
// tables are not copied.
constexpr char kChatText[] = "secret-visitor-line-4711";
constexpr char kLeaveWordText[] = "private-leave-word-0815";

class KnowledgeFileTest : public OptionsTest {
protected:
    // The own operator's message store is opened before the robot page, Open(4), because the
    // page's export and import read and write that database.
    void SetUp() override {
        OptionsTest::SetUp();
        ASSERT_TRUE(LocalMessageStore::OpenForOperator(kOwnId));
        ASSERT_NE(Open(4), nullptr);
    }
    void TearDown() override {
        // The fixture's teardown runs first, then the database singleton is released, so the next
        // test opens it again for its own operator.
        OptionsTest::TearDown();
        CUserDatabase::Release();
    }

    CRobotSetDlg* Page() { return window->m_pRobotSetDlg; }
    // Clicks with the file dialog and the boxes answered; the texts shown.
    std::vector<CString> Click(int id, const std::filesystem::path& chosen, std::vector<int> answers = {IDOK}) {
        // Answers are queued before the click because the file dialog and the boxes are shown, and
        // answered, while Command runs; the answered boxes are collected only afterwards.
        CFileDialog::AnswerNext(CString(chosen.wstring().c_str()));
        for (int answer : answers) CMsgDlg::AnswerNext(answer);
        Command(Page(), id);
        std::vector<CString> texts;
        for (const CMsgDlg::ShownBox& box : CMsgDlg::TakeAnsweredBoxes()) texts.push_back(box.text);
        return texts;
    }
    static void Run(const std::wstring& statement) {
        // The statement is passed as an argument to a %ls format, so a percent sign inside it is
        // not read as a directive; -1 is the failure result.
        ASSERT_NE(CUserDatabase::Instance()->Execute(L"%ls", statement.c_str()), -1);
    }
    static void AddPrivateData() {
        // The narrow markers are widened byte by byte; 24 and 23 are the lengths of kChatText and
        // kLeaveWordText without their terminators.
        Run(L"INSERT INTO Chat(UId,[Content],[Time],[UName]) VALUES('v1','" + std::wstring(kChatText, kChatText + 24) +
            L"',Now,'visitor')");
        Run(L"INSERT INTO LeaveWord(Lwname,Lwdate,Email,Tel,[Content],State) VALUES('n',Now,'e','t','" +
            std::wstring(kLeaveWordText, kLeaveWordText + 23) + L"',0)");
    }
    static std::string Bytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        // The whole file in binary, so raw SQLite pages can be searched for plain text.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The table names of a file, read with plain SQLite.
    static std::vector<std::string> Tables(const std::filesystem::path& file) {
        std::vector<std::string> names;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        // Internal tables named sqlite* are skipped and the names sorted, so the result can be
        // compared with a sorted list.
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' ORDER BY name",
                           -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return names;
    }
    // Whether the file's table Chat holds the text, read with plain SQLite
    // (which reads the operator's file with its write-ahead journal).
    static bool HoldsChatText(const std::filesystem::path& file, const char* text) {
        sqlite3* db = nullptr;
        sqlite3_stmt* statement = nullptr;
        // The chain stops at the first failing step and yields false; the handles made so far,
        // possibly null, are then finalized and closed, both no-ops on null in SQLite.
        bool holds = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                     sqlite3_prepare_v2(db, "SELECT 1 FROM Chat WHERE Content=?", -1, &statement, nullptr) == SQLITE_OK &&
                     sqlite3_bind_text(statement, 1, text, -1, SQLITE_STATIC) == SQLITE_OK &&
                     sqlite3_step(statement) == SQLITE_ROW;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return holds;
    }
    static void SwitchTo(int userId) {
        // Releasing the singleton first makes the store open the other operator's file rather than
        // keep the current one.
        CUserDatabase::Release();
        ASSERT_TRUE(LocalMessageStore::OpenForOperator(userId));
    }
    static long Count(const char* table) {
        _RecordsetPtr rows;
        // count(*) is aliased n so the field can be read by that name.
        EXPECT_TRUE(CUserDatabase::Instance()->Query(rows, "SELECT count(*) AS n FROM %s", table));
        return static_cast<long>(rows->GetCollect(L"n"));
    }

    std::filesystem::path folder = TestProgramFolder::Path();
};

TEST_F(KnowledgeFileTest, ExportHoldsTheKnowledgeAndNothingElse) {
    AddPrivateData();
    ASSERT_EQ(RobotKnowledge::Teach(L"价格", L"100元"), RobotKnowledge::Outcome::Added);
    RobotKnowledge::Learn(L"delivery time", L"two days");
    // A chosen name without extension is saved as knowledge.dat, the file checked next.
    EXPECT_EQ(Click(CRobotSetDlg::IDC_EXPORT, folder / "knowledge"), std::vector<CString>{L"导出成功！"});
    const auto file = folder / "knowledge.dat";
    ASSERT_TRUE(std::filesystem::exists(file));
    // Only the three knowledge tables are in the file, sorted by name.
    EXPECT_EQ(Tables(file), (std::vector<std::string>{"Answer", "Group", "Problem"}));
    const std::string bytes = Bytes(file);
    EXPECT_EQ(bytes.find(kChatText), std::string::npos);
    EXPECT_EQ(bytes.find(kLeaveWordText), std::string::npos);
    EXPECT_NE(bytes.find("delivery time"), std::string::npos);
    // It stands alone, in the rollback journal, though the operator's file
    // it was read from keeps a write-ahead journal beside it.
    EXPECT_EQ(bytes.substr(18, 2), std::string("\x01\x01", 2));
    EXPECT_FALSE(std::filesystem::exists(folder / "knowledge.dat-wal"));

    // Again to the same name: No keeps the file as it was.
    const auto before = std::filesystem::last_write_time(file);
    // IDNO declines the overwrite, so only that question is shown and the write time is unchanged;
    // IDYES then IDOK overwrites and shows success.
    EXPECT_EQ(Click(CRobotSetDlg::IDC_EXPORT, file, {IDNO}), std::vector<CString>{L"此文件已经存在,你确定要覆盖吗？"});
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
    EXPECT_EQ(Click(CRobotSetDlg::IDC_EXPORT, file, {IDYES, IDOK}),
              (std::vector<CString>{L"此文件已经存在,你确定要覆盖吗？", L"导出成功！"}));
    // A target folder that does not exist fails the export; the box shows the error code in a
    // space-padded hex field.
    EXPECT_EQ(Click(CRobotSetDlg::IDC_EXPORT, folder / "no-folder" / "k.dat"),
              std::vector<CString>{L"导出失败，Error code：0x     5"});
}

TEST_F(KnowledgeFileTest, ImportMergesIntoAnotherOperatorsKnowledge) {
    // The own operator's three questions, one answer each, that make up the exported file.
    ASSERT_EQ(RobotKnowledge::Teach(L"价格", L"100元"), RobotKnowledge::Outcome::Added);
    RobotKnowledge::Learn(L"delivery time", L"two days");
    RobotKnowledge::Learn(L"opening hours", L"nine to five");
    const auto file = folder / "knowledge.dat";
    ASSERT_EQ(Click(CRobotSetDlg::IDC_EXPORT, file), std::vector<CString>{L"导出成功！"});

    // Operator 1002 already has two of the questions: one learned with another answer and one
    // taught.
    SwitchTo(kOtherId);
    RobotKnowledge::Learn(L"delivery time", L"by post");
    ASSERT_EQ(RobotKnowledge::Teach(L"opening hours", L"always"), RobotKnowledge::Outcome::Added);
    EXPECT_EQ(Click(CRobotSetDlg::IDC_IMPORT, file), std::vector<CString>{L"导入成功！"});
    EXPECT_EQ(RobotKnowledge::AnswersFor(RobotKnowledge::KeyOf(L"价格多少")), std::vector<std::wstring>{L"100元"});
    // The learned question keeps its own answer and gains the imported one, two in all.
    EXPECT_EQ(RobotKnowledge::AnswersFor(L"delivery time?").size(), 2u);
    EXPECT_EQ(RobotKnowledge::AnswersFor(L"opening hours?"), std::vector<std::wstring>{L"always"})
        << "the operator's own question is left as it is";
    // Twice: nothing more.
    EXPECT_EQ(Click(CRobotSetDlg::IDC_IMPORT, file), std::vector<CString>{L"导入成功！"});
    // Counts after the second import: questions 价格, delivery time and opening hours give 3;
    // answers 100元, two days, by post and always give 4.
    EXPECT_EQ(Count("Problem"), 3);
    EXPECT_EQ(Count("Answer"), 4);
}

TEST_F(KnowledgeFileTest, DamagedOrForeignFilesAreRefused) {
    const auto text = folder / "text.dat";
    // A plain text file, which the import cannot open as a database.
    std::ofstream(text) << "this is not a database file, just some words that fill a page of text";
    const auto foreign = folder / "foreign.dat";
    ASSERT_TRUE(CUserDatabase::CreateEmptyFile(foreign.string()));
    {
        CUserDatabase other;
        // A JET database with only a two-column Problem table and no other knowledge tables, whose
        // import is refused.
        ASSERT_TRUE(other.Open((L"Provider=Microsoft.JET.OLEDB.4.0;Data source=\"" + foreign.wstring() + L"\"").c_str()));
        other.Execute(L"CREATE TABLE Problem(PId INTEGER, Question LONGCHAR)");
        other.Close();
    }
    const auto ownDatabase = LocalMessageStore::DatabasePath(kOwnId);
    // The own database's size is taken first, to show that none of the refused imports wrote to
    // it.
    const std::uintmax_t ownSize = std::filesystem::file_size(std::filesystem::path(ownDatabase));
    EXPECT_EQ(Click(CRobotSetDlg::IDC_IMPORT, folder / "missing.dat"), std::vector<CString>{L"文件不存在！"});
    EXPECT_EQ(Click(CRobotSetDlg::IDC_IMPORT, text), std::vector<CString>{L"文件打开失败！"});
    EXPECT_EQ(Click(CRobotSetDlg::IDC_IMPORT, foreign), std::vector<CString>{L"导入失败！"});
    EXPECT_EQ(Count("Problem"), 0);
    EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(ownDatabase)), ownSize);
}

// The operator's own database, however the chosen path names it, is neither
// replaced by an export nor merged into itself; it keeps all it holds.
TEST_F(KnowledgeFileTest, TheOpenDatabaseIsNeitherExportedOntoNorImported) {
    AddPrivateData();
    ASSERT_EQ(RobotKnowledge::Teach(L"价格", L"100元"), RobotKnowledge::Outcome::Added);
    const std::filesystem::path own = LocalMessageStore::DatabasePath(kOwnId);
    const std::filesystem::path link = folder / "own.dat";
    std::filesystem::create_symlink(own, link);
    // Three paths to the same open file: as given, through the parent, .. and the parent's name
    // again, and through a symlink.
    const std::filesystem::path spellings[] = {own, own.parent_path() / ".." / own.parent_path().filename() / own.filename(),
                                               link};
    // Every box is answered yes, so a refusal cannot come from a declined overwrite; the clicks
    // queue no answers of their own.
    CMsgDlg::AnswerEvery(IDYES);
    for (const std::filesystem::path& spelling : spellings) {
        // Exporting onto the open database shows an error code other than the missing-folder one.
        EXPECT_EQ(Click(CRobotSetDlg::IDC_EXPORT, spelling, {}), std::vector<CString>{L"导出失败，Error code：0x    10"})
            << spelling;
        EXPECT_EQ(Click(CRobotSetDlg::IDC_IMPORT, spelling, {}), std::vector<CString>{L"导入失败！"}) << spelling;
    }
    // Back to one queued answer per box for the rest of the run.
    CMsgDlg::AnswerEvery(std::nullopt);
    // All seven tables and the chat marker survive, and the counts stay at the one taught question
    // and its answer.
    EXPECT_EQ(Tables(own),
              (std::vector<std::string>{"Answer", "Bulletin", "Chat", "Group", "LeaveWord", "Phrase", "Problem"}));
    EXPECT_TRUE(HoldsChatText(own, kChatText));
    EXPECT_EQ(Count("Problem"), 1);
    EXPECT_EQ(Count("Answer"), 1);
}

// The merge rules, file and operator's database made from a table: group
// numbers of a named group, of a group whose name the operator has, of the
// first group into an empty table, and which answers count as known.
struct Group {
    int id;
    const wchar_t* name;
};

// A question and an answer with their group ids; a question repeated on consecutive rows shares
// one Problem row.
struct Pair {
    const wchar_t* question;
    int questionGroup;
    const wchar_t* answer;
    int answerGroup;
};

struct MergeCase {
    const char* name;
    std::vector<Group> localGroups;
    std::vector<Pair> localPairs;
    std::vector<Group> fileGroups;
    std::vector<Pair> filePairs;
    // The expected KnowledgePairs rows after the import, in answer order.
    std::vector<std::wstring> merged;
};

class KnowledgeMergeTest : public KnowledgeFileTest, public testing::WithParamInterface<MergeCase> {
protected:
    // Pairs of one question follow each other.
    static void Fill(CUserDatabase& database, const std::vector<Group>& groups, const std::vector<Pair>& pairs) {
        // Groups are inserted with their given ids before any question refers to them.
        for (const Group& group : groups)
            ASSERT_EQ(database.Execute(L"INSERT INTO [Group](GId,GName) VALUES(%d,'%ls')", group.id, group.name), 1);
        std::wstring previous;
        for (const Pair& pair : pairs) {
            // A Problem row is added only when the question differs from the previous pair's.
            if (pair.question != previous) {
                ASSERT_EQ(database.Execute(L"INSERT INTO Problem(Problem,ProblemSpell,GId) VALUES('%ls','%ls',%d)",
                                           pair.question, RobotKnowledge::KeyOf(pair.question).c_str(),
                                           pair.questionGroup),
                          1);
            }
            previous = pair.question;
            _RecordsetPtr last;
            // The answer goes to the highest PId, the last question inserted; a question repeated
            // after a different one would get a second Problem row.
            ASSERT_TRUE(database.Query(last, "SELECT max(PId) AS p FROM Problem"));
            ASSERT_EQ(database.Execute(L"INSERT INTO Answer(Answer,PId,GId) VALUES('%ls',%ld,%d)", pair.answer,
                                       static_cast<long>(last->GetCollect(L"p")), pair.answerGroup),
                      1);
        }
    }
};

TEST_P(KnowledgeMergeTest, MergesByTheRules) {
    const MergeCase& merge = GetParam();
    Fill(*CUserDatabase::Instance(), merge.localGroups, merge.localPairs);
    const auto path = folder / "merge.dat";
    // The file is made empty, given the knowledge tables, filled and closed before Import opens it
    // on its own.
    ASSERT_TRUE(CUserDatabase::CreateEmptyFile(path.string()));
    {
        CUserDatabase file;
        ASSERT_TRUE(file.Open((L"Provider=Microsoft.JET.OLEDB.4.0;Data source=\"" + path.wstring() + L"\"").c_str()));
        ASSERT_TRUE(file.CreateKnowledgeTables());
        Fill(file, merge.fileGroups, merge.filePairs);
        file.Close();
    }
    // Import is called directly, without the page, so the check covers only the merge.
    ASSERT_EQ(KnowledgeFile::Import(path.wstring()), KnowledgeFile::ImportResult::Imported);
    EXPECT_EQ(KnowledgePairs(), merge.merged);
}

// Worked cases: with local group 0 only, the file's group 5 becomes 1 for the answer while the
// question keeps 5; a local 售后 numbered 7 turns the file's 售后 5 into 7; into an empty table the
// first group is 0; one answer in file groups 5 and -1 lands as 1 and -1; a known answer in group
// 0 is still added for group -1, but not in its own group -1; a question the operator owns in
// group 0 takes none of the file's answers. Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Rules, KnowledgeMergeTest,
    testing::Values(
        // The question keeps the file's group; only its first answer comes, since
        // the question is then the operator's own.
        MergeCase{"NamedGroupTakesTheNextNumber",
                  {{0, L"自定义"}},
                  {},
                  {{0, L"自定义"}, {5, L"售后"}},
                  {{L"退货", 5, L"七天内", 5}, {L"退货", 5, L"请联系客服", 5}},
                  {L"退货|5|七天内|1"}},
        MergeCase{"GroupNameKnownHereKeepsItsNumber",
                  {{7, L"售后"}},
                  {},
                  {{5, L"售后"}},
                  {{L"退货", 5, L"七天内", 5}},
                  {L"退货|5|七天内|7"}},
        MergeCase{"FirstGroupIntoAnEmptyTableIsZero", {}, {}, {{5, L"售后"}}, {{L"退货", 5, L"七天内", 5}}, {L"退货|5|七天内|0"}},
        // One learned answer in two groups of the file is kept in both.
        MergeCase{"LearnedAnswerInTwoGroups",
                  {{0, L"自定义"}},
                  {},
                  {{0, L"自定义"}, {5, L"售后"}},
                  {{L"delivery time", -1, L"two days", 5}, {L"delivery time", -1, L"two days", -1}},
                  {L"delivery time|-1|two days|1", L"delivery time|-1|two days|-1"}},
        MergeCase{"AnswerKnownInAnotherGroupIsAdded",
                  {},
                  {{L"delivery time", -1, L"two days", 0}},
                  {},
                  {{L"delivery time", -1, L"two days", -1}},
                  {L"delivery time|-1|two days|0", L"delivery time|-1|two days|-1"}},
        MergeCase{"AnswerKnownInItsGroupIsSkipped",
                  {},
                  {{L"delivery time", -1, L"two days", -1}},
                  {},
                  {{L"delivery time", -1, L"two days", -1}},
                  {L"delivery time|-1|two days|-1"}},
        MergeCase{"OwnQuestionTakesNoAnswers",
                  {},
                  {{L"delivery time", 0, L"by post", 0}},
                  {},
                  {{L"delivery time", -1, L"two days", -1}},
                  {L"delivery time|0|by post|0"}}),
    [](const testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

}  // namespace
