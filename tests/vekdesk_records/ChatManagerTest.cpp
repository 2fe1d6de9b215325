// The chat record manager over a seeded Chat table: the peer list, each
// scope, search, paging, the date search, delete and export.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "CFileDialog.h"
#include "ChatManagerFixture.h"
#include "CMsg.h"
#include "CMsgProc.h"
#include "CUtility.h"
#include "common/CHtmlDlg.h"
#include "common/CMsgDlg.h"
#include "EventWait.h"
#include "main/VekDeskMessages.h"
#include "records/CGetDateDlg.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

namespace {

using Scope = ChatRecordScope;

// Visitor rows show the last record's name and time, here seeded row i = 25; colleague rows show
// the name and id.
constexpr const wchar_t* kPagedRow = L"2_上海访客(2024-03-09 10:25:00)";
constexpr const wchar_t* kOtherRow = L"3_广州访客(2024-03-10 09:01:00)";
constexpr const wchar_t* kColleagueRow = L"李四(1002)";
constexpr const wchar_t* kTenDigitRow = L"赵六(1234567890)";

std::string FileText(const std::filesystem::path& path) {
    // Read as raw bytes, so the UTF-8 text is compared without conversion.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Stands in for the main window on the bus and takes the upload buffers over.
class MainOnTheBus : public CMsg {
public:
    // Registering on construction makes the manager's upload message reach OnReadWindowMsg.
    MainOnTheBus() { CMsgProc::Instance()->SetMainWnd(this); }
    bool OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM) override {
        if (message != WM_SET_CHAT2KNOWBASE) return false;
        // The buffer sent in wParam is taken over and freed here; the kept copy is its 4-byte head
        // plus the text up to the first NUL after it.
        const std::unique_ptr<char[]> buffer(reinterpret_cast<char*>(wParam));
        uploads.emplace_back(buffer.get(), 4 + std::strlen(buffer.get() + 4));
        return true;
    }
    std::vector<std::string> uploads;
};

}  // namespace

TEST_F(ChatManagerTest, ThePeerListKeepsVisitorsAndColleaguesApart) {
    Open();
    // The order is exact; header rows carry marker item data instead of peer indexes.
    EXPECT_EQ(ListRows(), (std::vector<std::wstring>{L"访客列表", kOtherRow, kPagedRow, L"座席列表", kTenDigitRow,
                                                     kColleagueRow}));
    EXPECT_EQ(manager->m_listPeers.GetItemData(0), CChatManagerDlg::VISITOR_HEADER);
    EXPECT_EQ(manager->m_listPeers.GetItemData(3), CChatManagerDlg::COLLEAGUE_HEADER);
    EXPECT_EQ(ScopeEntries(), (std::vector<std::wstring>{L"全部", L"访客名称搜索", L"全部访客", L"全部座席",
                                                         kTenDigitRow, kColleagueRow, kPagedRow, kOtherRow}));
    EXPECT_EQ(manager->m_cboScope.GetCurSel(), 0);
    EXPECT_EQ(manager->m_listPeers.GetColumnWidth(0), 212);
    // Paging stays disabled until a peer is chosen.
    for (int pager : {CChatManagerDlg::IDC_PAGE, CChatManagerDlg::IDC_FIRST, CChatManagerDlg::IDC_LAST})
        EXPECT_FALSE(manager->GetDlgItem(pager)->IsWindowEnabled()) << pager;
}

TEST_F(ChatManagerTest, APeersRecordsShowPageByPageGroupedByDay) {
    Open();
    // Clicking a row also moves the scope box to that peer's entry.
    ClickRow(RowOf(kPagedVisitor));
    EXPECT_EQ(manager->m_cboScope.GetCurSel(), ScopeOf(kPagedVisitor));
    EXPECT_EQ(manager->m_nRecordCount, 26);
    // 26 records in 2 pages: 25 on the first, 1 on the second.
    EXPECT_EQ(manager->m_nPageCount, 2);
    EXPECT_EQ(manager->m_cboPage.GetCount(), 2);
    EXPECT_TRUE(manager->m_cboPage.IsWindowEnabled());
    EXPECT_TRUE(manager->m_btnUpload.IsWindowEnabled());
    EXPECT_EQ(PageLabel(), CString(L"当前第1\\2页"));
    std::wstring shown = ShownText().str();
    // Page one holds both days, so each gets one date line and the page 4 separator lines.
    EXPECT_EQ(CountContaining(L"line ", shown), 25);
    EXPECT_EQ(CountContaining(L"\tDate:2024/03/08", shown), 1);
    EXPECT_EQ(CountContaining(L"\tDate:2024/03/09", shown), 1);
    EXPECT_EQ(CountContaining(std::wstring(90, L'-'), shown), 4);
    // Row i = 3 has no name, so it shows the operator's own name at 10:03.
    EXPECT_NE(shown.find(L"王经理 2024/03/08 10:03:00"), std::wstring::npos) << "a line without a name is one's own";
    EXPECT_NE(shown.find(L"1_上海访客 2024/03/08 10:00:00"), std::wstring::npos);
    EXPECT_FALSE(manager->m_btnFirst.IsWindowEnabled());
    EXPECT_FALSE(manager->m_btnPrevious.IsWindowEnabled());
    EXPECT_TRUE(manager->m_btnNext.IsWindowEnabled());
    EXPECT_TRUE(manager->m_btnLast.IsWindowEnabled());

    // The 9th goes on over the page break, so its separator is repeated.
    Command(CChatManagerDlg::IDC_NEXT);
    shown = ShownText().str();
    EXPECT_EQ(CountContaining(L"line ", shown), 1);
    // Position 0 means the page begins with CRLF and the separator.
    EXPECT_EQ(shown.find(L"\r\n" + std::wstring(90, L'-')), 0u) << "the page starts with its day";
    EXPECT_EQ(CountContaining(L"\tDate:2024/03/09", shown), 1);
    EXPECT_NE(shown.find(L"line 26"), std::wstring::npos);
    EXPECT_EQ(PageLabel(), CString(L"当前第2\\2页"));
    EXPECT_EQ(manager->m_cboPage.GetCurSel(), 1);
    EXPECT_TRUE(manager->m_btnFirst.IsWindowEnabled());
    EXPECT_FALSE(manager->m_btnLast.IsWindowEnabled());

    // Next on the last page changes nothing; FIRST, the page box and PREVIOUS move as expected.
    Command(CChatManagerDlg::IDC_NEXT);
    EXPECT_EQ(manager->m_nCurrentPage, 2) << "no page after the last";
    Command(CChatManagerDlg::IDC_FIRST);
    EXPECT_EQ(manager->m_nCurrentPage, 1);
    manager->m_cboPage.SetCurSel(1);
    Command(CChatManagerDlg::IDC_PAGE, CBN_SELCHANGE);
    EXPECT_EQ(manager->m_nCurrentPage, 2);
    Command(CChatManagerDlg::IDC_PREVIOUS);
    EXPECT_EQ(manager->m_nCurrentPage, 1);
}

TEST_F(ChatManagerTest, TheHeadersChooseTheirScopeAndShowNothing) {
    Open();
    ClickRow(RowOf(kPagedVisitor));
    // Row 0 is the visitor header and row 3 the colleague header; each picks its fixed scope and
    // clears the records.
    ClickRow(0);
    EXPECT_EQ(manager->m_cboScope.GetCurSel(), Scope::Visitors);
    EXPECT_TRUE(ShownText().IsEmpty());
    EXPECT_FALSE(manager->m_btnUpload.IsWindowEnabled());
    EXPECT_FALSE(manager->m_cboPage.IsWindowEnabled());
    EXPECT_EQ(manager->m_cboPage.GetCount(), 0);
    ClickRow(3);
    EXPECT_EQ(manager->m_cboScope.GetCurSel(), Scope::Colleagues);
    CRect list;
    manager->m_listPeers.GetClientRect(&list);
    // A click in empty space below the rows chooses All.
    WindowProbe::LeftClick(&manager->m_listPeers, 40, list.bottom - 5);
    EXPECT_EQ(manager->m_cboScope.GetCurSel(), Scope::All);
}

TEST_F(ChatManagerTest, SearchFindsContentWithinExactlyTheScope) {
    struct Case {
        int scope;  // a fixed entry, or -1 for the colleague 1002, -2 for the other visitor
        const wchar_t* text;
        int records;
    };
    const Case cases[] = {
        {Scope::All, L"100", 2},          {Scope::Visitors, L"100", 1},   {Scope::Colleagues, L"100", 1},
        {Scope::Colleagues, L"digits", 1}, {Scope::Visitors, L"digits", 0}, {-1, L"see", 1},
        {-2, L"see", 0},                  {Scope::All, L"100%", 1},      {Scope::All, L"a_b", 1},
        {Scope::All, L"LINE 2", 8},       {Scope::All, L"'; DROP", 0},
    };
    Open();
    for (const Case& c : cases) {
        const int entry = c.scope == -1 ? ScopeOf(kColleague) : c.scope == -2 ? ScopeOf(kOtherVisitor) : c.scope;
        ChooseScope(entry);
        Search(c.text);
        EXPECT_EQ(manager->m_nRecordCount, c.records) << c.scope << " " << CString(c.text).GetString();
        EXPECT_EQ(CountContaining(L"\r\n", ShownText().str()) > 0, c.records > 0);
        // Upload is enabled only for a single peer's scope that has records.
        EXPECT_EQ(manager->m_btnUpload.IsWindowEnabled(), c.scope < 0 && c.records > 0);
    }
    // The "'; DROP" search left all 31 rows in place.
    EXPECT_EQ(ChatUids().size(), 31u);
    EXPECT_TRUE(CMsgDlg::TakeAnsweredBoxes().empty());

    CMsgDlg::AnswerNext(IDOK);
    // An empty search only shows the prompt, answered with IDOK.
    Search(L"");
    const std::vector<CMsgDlg::ShownBox> boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CString(L"请输入查询条件！"));
}

TEST_F(ChatManagerTest, AVisitorNameSearchListsTheVisitorsAndTheRecordsWithTheText) {
    // 1003 is a colleague-length key whose content, not name, holds the text.
    Insert({L"1003", L"the 广州 visitor asked", L"2024-03-05 08:00:00", L"王五"});
    Open();
    ChooseScope(Scope::VisitorNameSearch);
    Search(L"广州");
    EXPECT_EQ(ListRows(), (std::vector<std::wstring>{L"访客列表", L"3_广州访客(V-2024-0002-bbbb)", L"座席列表"}));
    // Four fixed entries plus the one matching visitor.
    EXPECT_EQ(ScopeEntries().size(), 5u);
    EXPECT_EQ(manager->m_cboScope.GetCurSel(), Scope::VisitorNameSearch);
    CString searchText;
    manager->m_editSearch.GetWindowText(searchText);
    EXPECT_TRUE(searchText.IsEmpty());
    EXPECT_FALSE(manager->m_btnUpload.IsWindowEnabled());
    EXPECT_EQ(manager->m_nRecordCount, 1);
    EXPECT_NE(ShownText().str().find(L"the 广州 visitor asked"), std::wstring::npos);

    ChooseScope(Scope::VisitorNameSearch);
    Search(L"%");
    EXPECT_EQ(ListRows().size(), 2u) << "a '%' matches itself, and no name holds one";
}

TEST_F(ChatManagerTest, ADateSearchTakesBothDaysWholeWithinTheScope) {
    struct Case {
        int scope;
        const wchar_t* text;
        const wchar_t* from;
        const wchar_t* to;
        int records;
    };
    // Both ends count whole days: the 7th to the 8th gives 2 + 20 = 22; the 10th alone gives the
    // other visitor's 2 plus "late" at 23:59:59, while the 11th at 00:00 stays out, so 3;
    // colleagues from the 8th to the 10th find only "late".
    const Case cases[] = {
        {Scope::All, L"", L"2024-03-07", L"2024-03-08", 22}, {Scope::Visitors, L"", L"2024-03-07", L"2024-03-08", 20},
        {Scope::All, L"see", L"2024-03-07", L"2024-03-08", 1}, {Scope::All, L"", L"2024-03-06", L"2024-03-06", 1},
        {Scope::All, L"", L"2024-03-10", L"2024-03-10", 3},   {Scope::Colleagues, L"", L"2024-03-08", L"2024-03-10", 1},
    };
    Insert({L"1003", L"late", L"2024-03-10 23:59:59", L"王五"});
    Insert({L"1003", L"next day", L"2024-03-11 00:00:00", L"王五"});
    Open();
    for (const Case& c : cases) {
        ChooseScope(c.scope);
        manager->m_editSearch.SetWindowText(c.text);
        manager->m_editFromDate.SetWindowText(c.from);
        manager->m_editToDate.SetWindowText(c.to);
        manager->SendMessage(WM_DATE_PICKED);
        EXPECT_EQ(manager->m_nRecordCount, c.records) << c.from << " " << c.scope;
    }
    // A name search scope takes no date search: nothing is shown and upload stays off.
    ChooseScope(Scope::VisitorNameSearch);
    manager->SendMessage(WM_DATE_PICKED);
    EXPECT_TRUE(ShownText().IsEmpty());
    EXPECT_FALSE(manager->m_btnUpload.IsWindowEnabled());
}

TEST_F(ChatManagerTest, DeleteTakesExactlyTheChosenPeerEvenAfterARebuild) {
    Open();
    ClickRow(RowOf(kColleague));
    // TIMER_RELOAD rebuilds the list and scopes; 1002's entry must still be chosen though its
    // index may change.
    manager->SendMessage(WM_TIMER, CChatManagerDlg::TIMER_RELOAD);
    EXPECT_EQ(manager->m_cboScope.GetCurSel(), ScopeOf(kColleague)) << "the rebuild keeps the chosen peer";
    CMsgDlg::AnswerNext(IDYES);
    Command(CChatManagerDlg::IDC_DELETE);
    const std::vector<CMsgDlg::ShownBox> boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CString(L"您确定删除(李四(1002)，共2条)对话记录信息吗？"));
    EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    const std::vector<std::wstring> uids = ChatUids();
    // 31 minus 1002's 2 records.
    EXPECT_EQ(uids.size(), 29u);
    EXPECT_EQ(std::count(uids.begin(), uids.end(), L"1002"), 0);
    EXPECT_EQ(RowOf(kColleague), -1);
    EXPECT_EQ(manager->m_cboScope.GetCurSel(), -1) << "the deleted peer's scope is not replaced by another";
    EXPECT_TRUE(ShownText().IsEmpty());

    // With nothing chosen, delete only prompts and removes nothing.
    CMsgDlg::AnswerNext(IDYES);
    Command(CChatManagerDlg::IDC_DELETE);
    const std::vector<CMsgDlg::ShownBox> refused = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].text, CString(L"请选择要删除的项"));
    EXPECT_EQ(ChatUids().size(), 29u);
}

TEST_F(ChatManagerTest, DeleteOfAFixedScopeAsksWithItsCountAndTakesOnlyIt) {
    struct Case {
        int scope;
        int answer;
        const wchar_t* question;
        size_t left;
    };
    // Visitors hold 26 + 2 = 28, so 3 remain; colleagues then hold 1002's 2 and the ten-digit 1,
    // leaving 0. IDNO deletes nothing.
    const Case cases[] = {
        {Scope::Visitors, IDNO, L"您确定删除(全部访客，共28条)对话记录信息吗？", 31},
        {Scope::Visitors, IDYES, L"您确定删除(全部访客，共28条)对话记录信息吗？", 3},
        {Scope::Colleagues, IDYES, L"您确定删除(全部座席，共3条)对话记录信息吗？", 0},
    };
    Open();
    for (const Case& c : cases) {
        ChooseScope(c.scope);
        // Each case reloads first, so the count in the question reflects the earlier deletions.
        manager->SendMessage(WM_TIMER, CChatManagerDlg::TIMER_RELOAD);
        CMsgDlg::AnswerNext(c.answer);
        Command(CChatManagerDlg::IDC_DELETE);
        const std::vector<CMsgDlg::ShownBox> boxes = CMsgDlg::TakeAnsweredBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, CString(c.question));
        EXPECT_EQ(ChatUids().size(), c.left);
        EXPECT_EQ(manager->m_cboScope.GetCurSel(), c.scope);
    }
    EXPECT_EQ(ListRows(), (std::vector<std::wstring>{L"访客列表", L"座席列表"}));
}

TEST_F(ChatManagerTest, DeletingEverythingEmptiesTheTableAndTheList) {
    Open();
    // The opening scope is All, covering all 31 rows.
    CMsgDlg::AnswerNext(IDYES);
    Command(CChatManagerDlg::IDC_DELETE);
    const std::vector<CMsgDlg::ShownBox> boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CString(L"您确定删除(全部，共31条)对话记录信息吗？"));
    EXPECT_TRUE(ChatUids().empty());
    EXPECT_EQ(ListRows().size(), 2u);
}

TEST_F(ChatManagerTest, ExportWritesTheScopeAsEscapedUtf8Html) {
    Open();
    ClickRow(RowOf(kOtherVisitor));
    const std::filesystem::path chosen = TestProgramFolder::Path() / "export";
    // A name without an extension gets ".doc" appended.
    CFileDialog::AnswerNext(CString(chosen.wstring()));
    CMsgDlg::AnswerNext(IDOK);
    Command(CChatManagerDlg::IDC_EXPORT);
    const CFileDialog::Shown shown = CFileDialog::LastShown();
    EXPECT_EQ(shown.title, CString(L"Save As"));
    // The suggested file name is the peer's key.
    EXPECT_EQ(shown.fileName, CString(L"V-2024-0002-bbbb"));
    EXPECT_EQ(shown.filter, CString(L"Word 文档(*.doc)|*.doc||"));
    std::vector<CMsgDlg::ShownBox> boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CString(L"导出数据成功！"));
    const std::string html = FileText(chosen.string() + ".doc");
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    // Record text is HTML-escaped, so no raw tag from the records survives.
    EXPECT_NE(html.find("a_b &lt;b&gt;&amp;&quot;bold&quot;&lt;/b&gt;\r\n"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("3_广州访客 2024/03/10 09:00:00"), std::string::npos);
    EXPECT_NE(html.find("\tDate:2024/03/10"), std::string::npos);
    EXPECT_EQ(html.find("line 1"), std::string::npos) << "only the scope's records";

    // A name with an extension keeps it; the file is written afresh.
    ClickRow(RowOf(kPagedVisitor));
    const std::filesystem::path named = TestProgramFolder::Path() / "a.doc";
    // Exporting twice to one file must leave a single document, proven by no second DOCTYPE.
    for (int time = 0; time < 2; ++time) {
        CFileDialog::AnswerNext(CString(named.wstring()));
        CMsgDlg::AnswerNext(IDOK);
        Command(CChatManagerDlg::IDC_EXPORT);
    }
    const std::string paged = FileText(named);
    EXPECT_EQ(std::count(paged.begin(), paged.end(), '\n') > 26, true);
    EXPECT_EQ(paged.find("<!DOCTYPE html>", 1), std::string::npos);
    EXPECT_NE(paged.find("王经理 2024/03/08 10:03:00"), std::string::npos);
    EXPECT_NE(paged.find("line 26"), std::string::npos) << "every page of the scope";
    // A name already ending in .doc gets no second extension.
    EXPECT_FALSE(std::filesystem::exists(named.string() + ".doc"));
}

TEST_F(ChatManagerTest, ExportWithoutAScopeOrChoiceWritesNothing) {
    Open();
    const int shownBefore = CFileDialog::ShownCount();
    // The name search scope has nothing to export, so only the prompt appears.
    ChooseScope(Scope::VisitorNameSearch);
    CMsgDlg::AnswerNext(IDOK);
    Command(CChatManagerDlg::IDC_EXPORT);
    EXPECT_EQ(CFileDialog::ShownCount(), shownBefore);
    std::vector<CMsgDlg::ShownBox> boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CString(L"请选择要导出的项！"));
    ChooseScope(Scope::All);
    // With All chosen the dialog opens with the scope's name; cancelling writes and says nothing.
    CFileDialog::CancelNext();
    Command(CChatManagerDlg::IDC_EXPORT);
    EXPECT_EQ(CFileDialog::ShownCount(), shownBefore + 1);
    EXPECT_EQ(CFileDialog::LastShown().fileName, CString(L"全部"));
    EXPECT_TRUE(CMsgDlg::TakeAnsweredBoxes().empty()) << "a cancelled export says nothing";
}

TEST_F(ChatManagerTest, TheInitialPeerIsChosenAtTheNextPaint) {
    strUserInfo colleague;
    colleague.userId = 1002;
    Open();
    // The choice is deferred to the next paint, so the test waits for it; m_bSelectOnPaint is
    // cleared once used.
    manager->SetInitialPeer(TRUE, &colleague);
    ASSERT_TRUE(EventWait::Until([&] { return manager->m_cboScope.GetCurSel() == ScopeOf(kColleague); }));
    EXPECT_EQ(manager->m_nRecordCount, 2);
    EXPECT_TRUE(manager->m_listPeers.GetItemState(RowOf(kColleague), LVIS_SELECTED));
    EXPECT_TRUE(manager->m_btnUpload.IsWindowEnabled());
    EXPECT_FALSE(manager->m_bSelectOnPaint);

    strWebInfo visitor;
    std::strcpy(visitor.visitorId, kOtherVisitor);
    // Visitors are found by visitorId, colleagues by userId.
    manager->SetInitialPeer(TRUE, &visitor);
    ASSERT_TRUE(EventWait::Until([&] { return manager->m_cboScope.GetCurSel() == ScopeOf(kOtherVisitor); }));
    EXPECT_EQ(manager->m_nRecordCount, 2);
}

TEST_F(ChatManagerTest, UploadHandsTheShownRecordsAndThePeerToTheMainWindow) {
    std::ofstream(TestProgramFolder::Path() / "VekClient.ini") << "[Web]\r\nCreateTerm=about:blank\r\n";
    MainOnTheBus bus;
    Open();
    ClickRow(RowOf(kOtherVisitor));
    Command(CChatManagerDlg::IDC_UPLOAD);
    ASSERT_EQ(bus.uploads.size(), 1u);
    const std::string& upload = bus.uploads[0];
    std::int32_t userId = 0;
    std::memcpy(&userId, upload.data(), 4);
    EXPECT_EQ(userId, kOwnId);
    // The head is the operator id, then the own and peer names converted by WToC, each ended by
    // 0x02.
    const std::string gbkNames = CUtility::Instance()->WToC(L"王经理\x02" L"3_广州访客\x02");
    EXPECT_EQ(upload.compare(4, gbkNames.size(), gbkNames), 0);
    // Upload carries the records unescaped, unlike the export.
    EXPECT_NE(upload.find("a_b <b>&\"bold\"</b>"), std::string::npos);
    ASSERT_NE(manager->m_pUploadEditor, nullptr);
    CHtmlDlg* editor = manager->m_pUploadEditor;
    Command(CChatManagerDlg::IDC_UPLOAD);
    EXPECT_EQ(manager->m_pUploadEditor, editor) << "an open editor is only raised";
    editor->SendMessage(WM_CLOSE);
    // Closing the editor clears the manager's pointer to it.
    EXPECT_TRUE(EventWait::Until([&] { return manager->m_pUploadEditor == nullptr; }));
}

// Each label shows its whole text on one line, also after a maximize lays
// the window out again; the scope label still ends before its box.
TEST_F(ChatManagerTest, TheLabelsHoldTheirTexts) {
    Open();
    // Runs the same checks before and after the maximize relayout.
    const auto check = [&] {
        for (CWnd* label : {&manager->m_stcScopeLabel, &manager->m_stcFromLabel, &manager->m_stcToDateLabel,
                            &manager->m_stcToPageLabel, &manager->m_stcPageUnitLabel}) {
            CString text;
            label->GetWindowText(text);
            EXPECT_TRUE(WindowProbe::HoldsItsText(label)) << QString::fromStdWString(text.str()).toStdString();
        }
        CRect scope, box;
        manager->m_stcScopeLabel.GetWindowRect(&scope);
        manager->m_cboScope.GetWindowRect(&box);
        EXPECT_LE(scope.right, box.left);
    };
    check();
    Command(CChatManagerDlg::IDC_MAXIMIZE);
    check();
}

TEST_F(ChatManagerTest, ItMaximizesRestoresMinimizesAndCloses) {
    Open();
    CRect client;
    manager->GetClientRect(&client);
    // The client area starts at 800×600.
    EXPECT_EQ(client.Size(), CSize(800, 600));
    Command(CChatManagerDlg::IDC_MAXIMIZE);
    manager->GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(1920, 1080));
    EXPECT_FALSE(manager->m_btnMaximize.IsWindowVisible());
    EXPECT_TRUE(manager->m_btnRestore.IsWindowVisible());
    CRect find;
    manager->m_btnFind.GetWindowRect(&find);
    manager->ScreenToClient(&find);
    // After the maximize, Find sits 303 px from the right edge of the 1920×1080 client.
    EXPECT_EQ(find.TopLeft(), CPoint(1920 - 303, 35));
    Command(CChatManagerDlg::IDC_RESTORE);
    CRect window;
    manager->GetWindowRect(&window);
    // Restore centres the 800×600 window: (1920 − 800) / 2 = 560 and (1080 − 600) / 2 = 240.
    EXPECT_EQ(window, CRect(560, 240, 1360, 840));
    EXPECT_TRUE(manager->m_btnMaximize.IsWindowVisible());
    EXPECT_FALSE(manager->m_btnRestore.IsWindowVisible());
    Command(CChatManagerDlg::IDC_MINIMIZE);
    EXPECT_TRUE(manager->IsIconic());
    Command(CChatManagerDlg::IDC_CLOSE);
    // Close destroys the window, so TearDown's IsWindow check skips it.
    EXPECT_TRUE(EventWait::Until([&] { return !IsWindow(managerHandle); }));
}
