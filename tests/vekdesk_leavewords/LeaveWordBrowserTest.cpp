// The leave-word browser: its list, the shown leave-word, leave-words that
// arrive while it is open, deleting by the leave-word and the export.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CFileDialog.h"
#include "CMyHeaderCtrl.h"
#include "common/CMsgDlg.h"
#include "CUtility.h"
#include "LeaveWordFixture.h"
#include "main/LocalMessageStore.h"
#include "MsgCodes.h"
#include "SystemMessageBox.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

namespace {

using D = CLeavewordDlg;

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::wstring Joined(const std::vector<std::wstring>& fields) {
    std::wstring text;
    for (const std::wstring& field : fields) text += (text.empty() ? L"" : L"\x02") + field;
    return text;
}

std::vector<std::wstring> Texts(const std::vector<CMsgDlg::ShownBox>& boxes) {
    std::vector<std::wstring> texts;
    for (const CMsgDlg::ShownBox& box : boxes) texts.push_back(box.text.str());
    return texts;
}

}  // namespace

TEST_F(LeaveWordTest, TheListShowsTheLeaveWordsNewestFirst) {
    Open();
    EXPECT_EQ(ListNames(), (std::vector<std::wstring>{L"李四", L"O'Brien", L"张三"}));
    const std::pair<const wchar_t*, int> columns[] = {{L"", 23}, {L"姓名", 100}, {L"电话", 150}, {L"EMAIL", 133}, {L"日期", 133}};
    ASSERT_EQ(browser->m_list.GetColumnCount(), 5);
    for (int column = 0; column < 5; ++column) EXPECT_EQ(browser->m_list.GetColumnWidth(column), columns[column].second);
    EXPECT_EQ(browser->m_list.GetItemText(0, 2), CString(L"13900000002"));
    EXPECT_EQ(browser->m_list.GetItemText(0, 3), CString(L"li@example.org"));
    EXPECT_EQ(browser->m_list.GetItemText(0, 4), CString(L"2024-03-03 18:45:00"));
    EXPECT_TRUE(browser->m_list.GetExtendedStyle() & LVS_EX_CHECKBOXES);
    CRect window;
    browser->GetWindowRect(&window);
    EXPECT_EQ(window.Size(), CSize(562, 390));
    CString caption;
    browser->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"留言"));
    EXPECT_FALSE(browser->GetDlgItem(D::IDC_MAXIMIZE)->IsWindowEnabled());
}

TEST_F(LeaveWordTest, AClickedRowShowsItsLeaveWordAndABoxClickShowsNothing) {
    Open();
    ClickRow(1);
    EXPECT_EQ(browser->ShownRow(), 1);
    EXPECT_EQ(Shown(D::IDC_NAME), CString(L"O'Brien"));
    EXPECT_EQ(Shown(D::IDC_EMAIL), CString(L"ob@example.com"));
    EXPECT_EQ(Shown(D::IDC_TEL), CString(L"010-1234"));
    EXPECT_EQ(Shown(D::IDC_TIME), CString(L"2024-03-02 10:30:00"));
    EXPECT_EQ(Shown(D::IDC_CONTENT), CString(L"It's 100% urgent\r\nsecond line"));

    ClickRow(2, true);
    EXPECT_EQ(browser->ShownRow(), 1) << "the check box changes nothing else";
    EXPECT_TRUE(browser->m_list.GetCheck(2));
    EXPECT_EQ(Shown(D::IDC_NAME), CString(L"O'Brien"));

    CRect list;
    browser->m_list.GetClientRect(&list);
    WindowProbe::LeftClick(&browser->m_list, 100, list.bottom - 5);
    EXPECT_EQ(browser->ShownRow(), -1);
    for (int id : {D::IDC_NAME, D::IDC_EMAIL, D::IDC_TEL, D::IDC_TIME, D::IDC_CONTENT}) EXPECT_TRUE(Shown(id).IsEmpty()) << id;
}

// A leave-word with five fields goes in where its date puts it, and the
// shown one stays shown on its new row; other field counts store nothing.
TEST_F(LeaveWordTest, ArrivingLeaveWordsAreStoredWhileTheBrowserIsOpen) {
    Open();
    ClickRow(1);
    Deliver(L"2024-03-02 12:00:00\x02王五\x02wang@example.com\x02" L"123");
    Deliver(L"2024-03-02 12:00:00\x02王五\x02wang@example.com\x02" L"123\x02hi\x02" L"extra");
    EXPECT_EQ(StoredNames().size(), 3u);
    Deliver(L"2024-03-02 12:00:00\x02王五\x02wang@example.com\x02" L"123\x02hi");
    EXPECT_EQ(ListNames(), (std::vector<std::wstring>{L"李四", L"王五", L"O'Brien", L"张三"}));
    EXPECT_EQ(browser->ShownRow(), 2);
    EXPECT_EQ(browser->RowLeaveWord(2)->Name(), L"O'Brien");

    std::string other("\0\0\0", 3);
    other += static_cast<char>(MSG_GET_BULLETIN & 0xFF);
    other += static_cast<char>((MSG_GET_BULLETIN >> 8) & 0xFF);
    EXPECT_FALSE(browser->OnRead(other.data(), static_cast<int>(other.size())));
}

// The shown leave-word moved down when another arrived; deleting it takes
// that leave-word, not the one now at its old row.
TEST_F(LeaveWordTest, DeleteTakesTheShownLeaveWordAfterItAsks) {
    Open();
    Command(D::IDC_DELETE);
    EXPECT_EQ(SystemMessageBox::ShownCount(), 0) << "nothing shown, nothing asked";
    ClickRow(0);
    Deliver(Joined({L"2024-03-04 08:00:00", L"赵六", L"zhao@example.com", L"1", L"newer"}));
    ASSERT_EQ(browser->ShownRow(), 1);

    SystemMessageBox::AnswerNext(IDNO);
    Command(D::IDC_DELETE);
    EXPECT_EQ(SystemMessageBox::LastText(), CString(L"您确定要删除吗？"));
    EXPECT_TRUE(SystemMessageBox::LastCaption().IsEmpty());
    EXPECT_EQ(StoredNames().size(), 4u);

    SystemMessageBox::AnswerNext(IDYES);
    Command(D::IDC_DELETE);
    EXPECT_EQ(StoredNames(), (std::vector<std::wstring>{L"张三", L"O'Brien", L"赵六"}));
    EXPECT_EQ(ListNames(), (std::vector<std::wstring>{L"赵六", L"O'Brien", L"张三"}));
    EXPECT_EQ(browser->ShownRow(), -1);
    EXPECT_TRUE(Shown(D::IDC_NAME).IsEmpty());
}

TEST_F(LeaveWordTest, DeleteCheckedTakesExactlyTheCheckedLeaveWords) {
    Open();
    CMsgDlg::AnswerNext(IDOK);
    Command(D::IDC_DELETE_CHECKED);
    EXPECT_EQ(Texts(CMsgDlg::TakeAnsweredBoxes()), (std::vector<std::wstring>{L"请选择要删除的项"}));

    ClickRow(2);
    browser->m_list.SetCheck(0);
    browser->m_list.SetCheck(1);
    CMsgDlg::AnswerNext(IDNO);
    Command(D::IDC_DELETE_CHECKED);
    EXPECT_EQ(StoredNames().size(), 3u);

    CMsgDlg::AnswerNext(IDYES);
    Command(D::IDC_DELETE_CHECKED);
    const std::vector<CMsgDlg::ShownBox> asked = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].text, CString(L"您确定要删除吗？"));
    EXPECT_EQ(asked[1].flags, UINT(0x24));
    EXPECT_EQ(StoredNames(), (std::vector<std::wstring>{L"张三"}));
    EXPECT_EQ(ListNames(), (std::vector<std::wstring>{L"张三"}));
    EXPECT_EQ(browser->ShownRow(), 0) << "the shown leave-word follows its row";
    EXPECT_EQ(Shown(D::IDC_NAME), CString(L"张三"));
}

TEST_F(LeaveWordTest, ClearAllEmptiesTheTableAndAsksNothingWhenEmpty) {
    Open();
    ClickRow(0);
    CMsgDlg::AnswerNext(IDYES);
    Command(D::IDC_CLEAR);
    EXPECT_TRUE(StoredNames().empty());
    EXPECT_TRUE(ListNames().empty());
    EXPECT_EQ(browser->ShownRow(), -1);
    EXPECT_TRUE(Shown(D::IDC_CONTENT).IsEmpty());
    EXPECT_EQ(CMsgDlg::TakeAnsweredBoxes().size(), 1u);

    Command(D::IDC_CLEAR);
    const int plainBoxes = SystemMessageBox::ShownCount();
    Command(D::IDC_DELETE);
    EXPECT_TRUE(CMsgDlg::TakeAnsweredBoxes().empty());
    EXPECT_EQ(SystemMessageBox::ShownCount(), plainBoxes);
}

// Oldest first, one block each, in code page 936 with CR LF; texts as they
// are ('%' and an apostrophe included); a line break in the name cannot
// start a line of its own.
TEST_F(LeaveWordTest, ExportWritesOneBlockPerLeaveWordOldestFirst) {
    LocalMessageStore::AddLeaveWord({L"2024-03-04 08:00:00", L"Mallory\n姓名：forged", L"m@example.com", L"%s%n", L"x"});
    Open();
    const std::filesystem::path chosen = TestProgramFolder::Path() / "words";
    CFileDialog::AnswerNext(CString(chosen.wstring()));
    CMsgDlg::AnswerNext(IDOK);
    Command(D::IDC_EXPORT);
    EXPECT_EQ(CFileDialog::LastShown().filter, CString(L"Data Files(*.txt)|*.txt||"));
    EXPECT_EQ(Texts(CMsgDlg::TakeAnsweredBoxes()), (std::vector<std::wstring>{L"导出成功！"}));
    const std::wstring expected =
        L"姓名：张三\r\nEmail：zhang@example.com\r\n时间：2024-03-01 09:00:00\r\n电话：13800000001\r\n留言内容：\r\n   请回电话\r\n\r\n"
        L"姓名：O'Brien\r\nEmail：ob@example.com\r\n时间：2024-03-02 10:30:00\r\n电话：010-1234\r\n留言内容：\r\n"
        L"   It's 100% urgent\r\nsecond line\r\n\r\n"
        L"姓名：李四\r\nEmail：li@example.org\r\n时间：2024-03-03 18:45:00\r\n电话：13900000002\r\n留言内容：\r\n   价格多少？\r\n\r\n"
        L"姓名：Mallory 姓名：forged\r\nEmail：m@example.com\r\n时间：2024-03-04 08:00:00\r\n电话：%s%n\r\n留言内容：\r\n   x\r\n\r\n";
    EXPECT_EQ(FileBytes(chosen.string() + ".txt"), CUtility::Instance()->WToC(expected));
    EXPECT_FALSE(std::filesystem::exists(chosen));
}

TEST_F(LeaveWordTest, ExportOntoAFileAsksAndKeepsAnUpperCaseExtension) {
    Open();
    const std::filesystem::path existing = TestProgramFolder::Path() / "KEEP.TXT";
    std::ofstream(existing) << "old";
    CFileDialog::AnswerNext(CString(existing.wstring()));
    CMsgDlg::AnswerNext(IDNO);
    Command(D::IDC_EXPORT);
    EXPECT_EQ(FileBytes(existing), "old");
    EXPECT_EQ(Texts(CMsgDlg::TakeAnsweredBoxes()), (std::vector<std::wstring>{L"您确定要删除吗？"}));

    CFileDialog::AnswerNext(CString(existing.wstring()));
    CMsgDlg::AnswerNext(IDYES);
    CMsgDlg::AnswerNext(IDOK);
    Command(D::IDC_EXPORT);
    EXPECT_EQ(FileBytes(existing).rfind(CUtility::Instance()->WToC(L"姓名：张三"), 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(existing.string() + ".txt"));

    CFileDialog::CancelNext();
    Command(D::IDC_EXPORT);
    EXPECT_EQ(CMsgDlg::TakeAnsweredBoxes().size(), 2u) << "a cancelled export says nothing";
}

TEST_F(LeaveWordTest, AnExportThatCannotBeWrittenSaysSo) {
    Open();
    const std::filesystem::path folder = TestProgramFolder::Path() / "folder.txt";
    std::filesystem::create_directory(folder);
    CFileDialog::AnswerNext(CString((TestProgramFolder::Path() / "missing" / "words.txt").wstring()));
    CMsgDlg::AnswerNext(IDOK);
    Command(D::IDC_EXPORT);
    EXPECT_EQ(Texts(CMsgDlg::TakeAnsweredBoxes()), (std::vector<std::wstring>{L"导出留言失败"}));
}

TEST_F(LeaveWordTest, TheListShowsTheHandUnderItsSkinnedHeader) {
    Open();
    EXPECT_EQ(WindowProbe::CursorAfterMoveOver(&browser->m_list), Qt::PointingHandCursor);
    EXPECT_NE(WindowProbe::CursorAfterMoveOver(browser->GetDlgItem(D::IDC_CONTENT)), Qt::PointingHandCursor);
    auto* header = dynamic_cast<CMyHeaderCtrl*>(browser->m_list.GetHeaderCtrl());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetItemCount(), 5);
}

TEST_F(LeaveWordTest, ItPaintsItsSkinAndTheListsFrame) {
    std::filesystem::copy(std::filesystem::path(std::getenv("VEK_SOURCE_DIR")) / "Skin",
                          TestProgramFolder::Path() / "Skin", std::filesystem::copy_options::recursive);
    Open();
    ClickRow(1);
    browser->m_list.SetCheck(2);
    WindowProbe::ProcessEvents();
    const QImage shown = browser->GetWidget()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 280), QColor(0xA8, 0xA9, 0xAD)) << "the list's frame";
}
