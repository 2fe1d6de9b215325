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
#include "OptionsFixture.h"
#include "TestProgramFolder.h"

namespace {

constexpr int kOtherId = 1002;
constexpr char kChatText[] = "secret-visitor-line-4711";
constexpr char kLeaveWordText[] = "private-leave-word-0815";

class KnowledgeFileTest : public OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        ASSERT_TRUE(LocalMessageStore::OpenForOperator(kOwnId));
        ASSERT_NE(Open(4), nullptr);
    }
    void TearDown() override {
        OptionsTest::TearDown();
        CUserDatabase::Release();
    }

    CRobotSetDlg* Page() { return window->m_pRobotSetDlg; }
    // Clicks with the file dialog and the boxes answered; the texts shown.
    std::vector<CString> Click(int id, const std::filesystem::path& chosen, std::vector<int> answers = {IDOK}) {
        CFileDialog::AnswerNext(CString(chosen.wstring().c_str()));
        for (int answer : answers) CMsgDlg::AnswerNext(answer);
        Command(Page(), id);
        std::vector<CString> texts;
        for (const CMsgDlg::ShownBox& box : CMsgDlg::TakeAnsweredBoxes()) texts.push_back(box.text);
        return texts;
    }
    static void Run(const std::wstring& statement) {
        ASSERT_NE(CUserDatabase::Instance()->Execute(L"%ls", statement.c_str()), -1);
    }
    static void AddPrivateData() {
        Run(L"INSERT INTO Chat(UId,[Content],[Time],[UName]) VALUES('v1','" + std::wstring(kChatText, kChatText + 24) +
            L"',Now,'visitor')");
        Run(L"INSERT INTO LeaveWord(Lwname,Lwdate,Email,Tel,[Content],State) VALUES('n',Now,'e','t','" +
            std::wstring(kLeaveWordText, kLeaveWordText + 23) + L"',0)");
    }
    static std::string Bytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The table names of a file, read with plain SQLite.
    static std::vector<std::string> Tables(const std::filesystem::path& file) {
        std::vector<std::string> names;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' ORDER BY name",
                           -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return names;
    }
    static void SwitchTo(int userId) {
        CUserDatabase::Release();
        ASSERT_TRUE(LocalMessageStore::OpenForOperator(userId));
    }
    static long Count(const char* table) {
        _RecordsetPtr rows;
        EXPECT_TRUE(CUserDatabase::Instance()->Query(rows, "SELECT count(*) AS n FROM %s", table));
        return static_cast<long>(rows->GetCollect(L"n"));
    }

    std::filesystem::path folder = TestProgramFolder::Path();
};

TEST_F(KnowledgeFileTest, ExportHoldsTheKnowledgeAndNothingElse) {
    AddPrivateData();
    ASSERT_EQ(RobotKnowledge::Teach(L"价格", L"100元"), RobotKnowledge::Outcome::Added);
    RobotKnowledge::Learn(L"delivery time", L"two days");
    EXPECT_EQ(Click(CRobotSetDlg::IDC_EXPORT, folder / "knowledge"), std::vector<CString>{L"导出成功！"});
    const auto file = folder / "knowledge.dat";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(Tables(file), (std::vector<std::string>{"Answer", "Group", "Problem"}));
    const std::string bytes = Bytes(file);
    EXPECT_EQ(bytes.find(kChatText), std::string::npos);
    EXPECT_EQ(bytes.find(kLeaveWordText), std::string::npos);
    EXPECT_NE(bytes.find("delivery time"), std::string::npos);

    // Again to the same name: No keeps the file as it was.
    const auto before = std::filesystem::last_write_time(file);
    EXPECT_EQ(Click(CRobotSetDlg::IDC_EXPORT, file, {IDNO}), std::vector<CString>{L"此文件已经存在,你确定要覆盖吗？"});
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
    EXPECT_EQ(Click(CRobotSetDlg::IDC_EXPORT, file, {IDYES, IDOK}),
              (std::vector<CString>{L"此文件已经存在,你确定要覆盖吗？", L"导出成功！"}));
    EXPECT_EQ(Click(CRobotSetDlg::IDC_EXPORT, folder / "no-folder" / "k.dat"),
              std::vector<CString>{L"导出失败，Error code：0x     5"});
}

TEST_F(KnowledgeFileTest, ImportMergesIntoAnotherOperatorsKnowledge) {
    ASSERT_EQ(RobotKnowledge::Teach(L"价格", L"100元"), RobotKnowledge::Outcome::Added);
    RobotKnowledge::Learn(L"delivery time", L"two days");
    RobotKnowledge::Learn(L"opening hours", L"nine to five");
    const auto file = folder / "knowledge.dat";
    ASSERT_EQ(Click(CRobotSetDlg::IDC_EXPORT, file), std::vector<CString>{L"导出成功！"});

    SwitchTo(kOtherId);
    RobotKnowledge::Learn(L"delivery time", L"by post");
    ASSERT_EQ(RobotKnowledge::Teach(L"opening hours", L"always"), RobotKnowledge::Outcome::Added);
    EXPECT_EQ(Click(CRobotSetDlg::IDC_IMPORT, file),
              std::vector<CString>{L"导入成功！新增问题1个，答案2个；跳过1条。"});
    EXPECT_EQ(RobotKnowledge::AnswersFor(RobotKnowledge::KeyOf(L"价格多少")), std::vector<std::wstring>{L"100元"});
    EXPECT_EQ(RobotKnowledge::AnswersFor(L"delivery time?").size(), 2u);
    EXPECT_EQ(RobotKnowledge::AnswersFor(L"opening hours?"), std::vector<std::wstring>{L"always"})
        << "the operator's own question is left as it is";
    // Twice: nothing more.
    EXPECT_EQ(Click(CRobotSetDlg::IDC_IMPORT, file),
              std::vector<CString>{L"导入成功！新增问题0个，答案0个；跳过3条。"});
    EXPECT_EQ(Count("Problem"), 3);
    EXPECT_EQ(Count("Answer"), 4);
}

TEST_F(KnowledgeFileTest, DamagedOrForeignFilesAreRefused) {
    const auto text = folder / "text.dat";
    std::ofstream(text) << "this is not a database file, just some words that fill a page of text";
    const auto foreign = folder / "foreign.dat";
    ASSERT_TRUE(CUserDatabase::CreateEmptyFile(foreign.string()));
    {
        CUserDatabase other;
        ASSERT_TRUE(other.Open((L"Provider=Microsoft.JET.OLEDB.4.0;Data source=\"" + foreign.wstring() + L"\"").c_str()));
        other.Execute(L"CREATE TABLE Problem(PId INTEGER, Question LONGCHAR)");
        other.Close();
    }
    const auto ownDatabase = LocalMessageStore::DatabasePath(kOwnId);
    const std::uintmax_t ownSize = std::filesystem::file_size(std::filesystem::path(ownDatabase));
    EXPECT_EQ(Click(CRobotSetDlg::IDC_IMPORT, folder / "missing.dat"), std::vector<CString>{L"文件不存在！"});
    EXPECT_EQ(Click(CRobotSetDlg::IDC_IMPORT, text), std::vector<CString>{L"文件打开失败！"});
    EXPECT_EQ(Click(CRobotSetDlg::IDC_IMPORT, foreign), std::vector<CString>{L"导入失败！"});
    EXPECT_EQ(Count("Problem"), 0);
    EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(ownDatabase)), ownSize);
}

}  // namespace
