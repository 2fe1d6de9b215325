/*
 * An editor for the robot's stored knowledge, built from a dialog template that is registered
 * during static initialisation. It shows two fixed groups, the questions of a group or of a
 * search, and the answers of one question. A click on a list row records selectedList_ and
 * selectedRow_; SaveEdit writes the edit field's text to that row in the database, and
 * DeleteSelected removes it. Every refill or delete clears the selection first. Close tells the
 * owning options page at once and arms TIMER_CLOSE; the destructor tells the page only if Close
 * never ran.
 */
#include "robot/CRobotEditDlg.h"

#include <cstdint>
#include <optional>
#include <string>

#include "CBrush.h"
#include "CDC.h"
#include "CInfoMgr.h"
#include "common/SkinColours.h"
#include "CUtility.h"
#include "DialogTemplate.h"
#include "chat/RobotKnowledge.h"
#include "common/CTextInfo.h"
#include "common/LabelFit.h"
#include "common/CUserDatabase.h"
#include "common/ShowSkinMessageBox.h"
#include "common/TemplateControls.h"
#include "options/CRobotSetDlg.h"

namespace {

// kRobotEditBorder frames the two edit fields and the group list; kRobotEditListFrame frames the
// question and answer lists.
constexpr COLORREF kRobotEditBorder = 0xC0BBC2;
constexpr COLORREF kRobotEditListFrame = 0xB0ADA9;
constexpr COLORREF kRobotEditLabelColour = 0x3D3D3D;
// 删除 sits 8 pixels from the right edge. 更新 sits at WIDTH − 142 − 12, which is one button width
// plus a 4-pixel gap further left.
constexpr int kBottomButtonWidth = 71;
constexpr int kBottomButtonHeight = 26;

// A list's last column and its widths without and with a vertical scroll bar,
// which comes from that many rows on.
struct ColumnFit {
    int column;
    int wide;
    int narrow;
    int rowsForScroll;
};
// In each fit the narrow width is 17 pixels less than the wide one. The column switches to narrow
// once the row count reaches rowsForScroll.
constexpr ColumnFit kGroupsFit{0, 213, 196, 35};
constexpr ColumnFit kProblemsFit{0, 563, 546, 17};
constexpr ColumnFit kAnswersFit{1, 363, 346, 17};

void Fit(CListCtrl& list, const ColumnFit& fit) {
    // For example, the question list with 16 rows gets 563 pixels, and with 17 rows it gets 546.
    list.SetColumnWidth(fit.column, list.GetItemCount() < fit.rowsForScroll ? fit.wide : fit.narrow);
}

using T = TemplateControls;

ControlTemplate List(int id, RECT place) {
    // Report view with single selection; the selection stays shown while another control has the
    // focus.
    return T::Control(id, L"SysListView32", place, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
}

// The bool initialiser registers the template before any dialog is created. The question and
// answer lists share the height HEIGHT − 369, at tops 83 and 329, and PaintContent frames them one
// pixel outside.
const bool registeredCRobotEditDlg = DialogTemplates::Register(DialogTemplate{
    CRobotEditDlg::IDD, CRobotEditDlg::WIDTH, CRobotEditDlg::HEIGHT, WS_POPUP | DS_CENTER, 0, L"机器人学习修改",
    {
        T::Control(CRobotEditDlg::IDC_MINIMIZE, L"Button", T::At(CRobotEditDlg::WIDTH - 60, 8, 12, 11), BS_PUSHBUTTON),
        T::Control(CRobotEditDlg::IDC_MAXIMIZE, L"Button", T::At(CRobotEditDlg::WIDTH - 40, 8, 12, 11), BS_PUSHBUTTON | WS_DISABLED),
        T::Control(CRobotEditDlg::IDC_TITLE_CLOSE, L"Button", T::At(CRobotEditDlg::WIDTH - 20, 8, 12, 11), BS_PUSHBUTTON),
        T::Control(CRobotEditDlg::IDC_SEARCH_LABEL, L"Static", T::At(11, 40, 40, 16), 0, L"问题："),
        T::Control(CRobotEditDlg::IDC_SEARCH, L"Edit", T::At(52, 38, 711, 19), ES_AUTOHSCROLL | WS_TABSTOP),
        T::Control(CRobotEditDlg::IDC_FIND, L"Button", T::At(CRobotEditDlg::WIDTH - 29, 37, 23, 23), BS_PUSHBUTTON),
        List(CRobotEditDlg::IDC_GROUPS, T::At(9, 83, 212, 477)),
        List(CRobotEditDlg::IDC_PROBLEMS, T::At(229, 83, CRobotEditDlg::WIDTH - 237, CRobotEditDlg::HEIGHT - 369)),
        List(CRobotEditDlg::IDC_ANSWERS, T::At(229, 329, CRobotEditDlg::WIDTH - 237, CRobotEditDlg::HEIGHT - 369)),
        T::Control(CRobotEditDlg::IDC_TEXT_LABEL, L"Static", T::At(17, CRobotEditDlg::HEIGHT - 30, 56, 16), 0, L"编辑问题："),
        T::Control(CRobotEditDlg::IDC_TEXT, L"Edit", T::At(77, CRobotEditDlg::HEIGHT - 31, 561, 19), ES_AUTOHSCROLL | WS_TABSTOP),
        T::Control(CRobotEditDlg::IDC_UPDATE, L"Button",
                T::At(CRobotEditDlg::WIDTH - 2 * kBottomButtonWidth - 12, CRobotEditDlg::HEIGHT - 34, kBottomButtonWidth,
                      kBottomButtonHeight),
                BS_PUSHBUTTON, L"更新"),
        T::Control(CRobotEditDlg::IDC_DELETE, L"Button",
                T::At(CRobotEditDlg::WIDTH - kBottomButtonWidth - 8, CRobotEditDlg::HEIGHT - 34, kBottomButtonWidth,
                      kBottomButtonHeight),
                BS_PUSHBUTTON, L"删除"),
    }});

CUserDatabase& Database() { return *CUserDatabase::Instance(); }

// The item data holds the database id that AddRow stored, cast through intptr_t both ways.
int RowData(const CListCtrl& list, int row) { return static_cast<int>(static_cast<std::intptr_t>(list.GetItemData(row))); }

void AddRow(CListCtrl& list, const std::wstring& text, long data) {
    // Appends the row at the end of the list.
    const int row = list.InsertItem(list.GetItemCount(), text.c_str());
    list.SetItemData(row, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(data)));
}

// Whether a prepared look-up with one bound text finds a row; none when it fails.
std::optional<bool> Finds(const char* statement, const char* name, const std::wstring& value) {
    // The statement goes in as a "%s" argument, so its text is never read as a format. A failed
    // prepare or query gives nothing, and a result with any row gives true.
    if (!Database().PrepareCommand("%s", statement)) return std::nullopt;
    Database().AddTextParameter(name, value);
    _RecordsetPtr rows;
    if (Database().ExecuteQuery(rows) == -1) return std::nullopt;
    return !rows->EndOfFile();
}

}  // namespace

// owner_ may be null, in which case no page is told about the closing.
CRobotEditDlg::CRobotEditDlg(CRobotSetDlg* owner) : ToolWindow(IDD, 0, IDC_TITLE_CLOSE), owner_(owner) {}

// However the editor goes, the page learns of it.
CRobotEditDlg::~CRobotEditDlg() {
    // Close sets owner_ to null, so the page is told at most once by Close and the destructor
    // together.
    if (owner_) owner_->OnEditorClosed();
}

void CRobotEditDlg::DoDataExchange(CDataExchange* dx) {
    const std::pair<int, CWnd*> controls[] = {
        {IDC_MINIMIZE, &m_btnMinimize}, {IDC_MAXIMIZE, &m_btnMaximize},    {IDC_FIND, &m_btnFind},
        {IDC_UPDATE, &m_btnUpdate},     {IDC_DELETE, &m_btnDelete},        {IDC_SEARCH, &m_editSearch},
        {IDC_TEXT, &m_editText},        {IDC_GROUPS, &m_listGroups},       {IDC_PROBLEMS, &m_listProblems},
        {IDC_ANSWERS, &m_listAnswers},  {IDC_SEARCH_LABEL, &m_stcSearch}, {IDC_TEXT_LABEL, &m_stcText},
    };
    // Binds each control id to its member in one loop.
    for (const auto& [id, control] : controls) DDX_Control(dx, id, *control);
}

BOOL CRobotEditDlg::OnInitDialog() {
    ToolWindow::OnInitDialog();
    SetWindowText(L"机器人学习修改");
    // Sets the window to WIDTH × HEIGHT without moving it.
    SetWindowPos(nullptr, 0, 0, WIDTH, HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
    SkinControls();
    // The lists start empty, so the columns begin at their wide widths; FitColumns narrows them
    // after a refill.
    m_listGroups.InsertColumn(0, L"类别", LVCFMT_LEFT, kGroupsFit.wide);
    m_listProblems.InsertColumn(0, L"问题", LVCFMT_LEFT, kProblemsFit.wide);
    m_listAnswers.InsertColumn(0, L"类别", LVCFMT_LEFT, 200);
    m_listAnswers.InsertColumn(1, L"答案", LVCFMT_LEFT, kAnswersFit.wide);
    CListCtrl* const lists[] = {&m_listGroups, &m_listProblems, &m_listAnswers};
    for (std::size_t at = 0; at < std::size(lists); ++at) {
        lists[at]->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        // m_headers pairs with lists by index, so each list header is subclassed by the member of
        // the same position.
        m_headers[at].SubclassWindow(lists[at]->GetHeaderCtrl()->m_hWnd);
    }
    // Runs last, after the columns exist.
    LoadGroups();
    return TRUE;
}

void CRobotEditDlg::SkinControls() {
    PlaceTitleButtons(m_btnMinimize, m_btnMaximize);
    m_btnFind.SetSkin(L"btnFind");
    m_btnFind.SetToolTipText(L"查找");
    m_btnFind.SetCursor(LoadCursor(nullptr, IDC_HAND));
    for (CDefaultButton* button : {&m_btnUpdate, &m_btnDelete}) {
        button->SetSkin(L"butDefault");
        button->SetTextColor(kButtonTextColour);
        button->SetFont(&CInfoMgr::Instance()->BoldFont);
        button->SetCursor(LoadCursor(nullptr, IDC_HAND));
    }
    for (CMyEdit* field : {&m_editSearch, &m_editText}) field->SetBorderColor(kRobotEditBorder);
    for (CTransparentStatic* label : {&m_stcSearch, &m_stcText}) label->SetTextColor(kRobotEditLabelColour);
    m_head.Load(L"Skin\\Default\\BK_ChatMgrHead.bmp");
    // Runs after the colour and text are set. KEEP_RIGHT keeps each label's right edge next to its
    // field while the label grows.
    for (CTransparentStatic* label : {&m_stcSearch, &m_stcText}) LabelFit::GrowToText(*label, LabelFit::KEEP_RIGHT);
}

void CRobotEditDlg::ShowEditLabel(CTextInfo::Key text) {
    // The label is grown again because the text for a question and the text for an answer can
    // differ in length.
    m_stcText.SetWindowText(CTextInfo::Text(text));
    LabelFit::GrowToText(m_stcText, LabelFit::KEEP_RIGHT);
}

// ---------------------------------------------------------------- lists

void CRobotEditDlg::LoadGroups() {
    m_listGroups.DeleteAllItems();
    // There are only these two rows, and the learned group comes first; ChangeGroup relies on that
    // order through row 0.
    AddRow(m_listGroups, L"机器人自动学习", RobotKnowledge::LEARNED_GROUP);
    AddRow(m_listGroups, L"自定义", RobotKnowledge::TAUGHT_GROUP);
    const int learned = RobotKnowledge::LEARNED_GROUP;
    // Shows the learned group's questions without selecting its row.
    LoadProblems(&learned);
}

void CRobotEditDlg::LoadProblems(const int* group) {
    _RecordsetPtr rows;
    // The query takes the questions that have at least one answer in the group. If it fails, a
    // message is shown and the lists stay as they were; group must not be null.
    if (!Database().Query(rows, "SELECT PId, Problem FROM Problem WHERE PId in (SELECT PId FROM Answer WHERE GId=%d)",
                          *group))
        return static_cast<void>(ShowMessage(CTextInfo::Text(CTextInfo::MT0077)));
    // Both lists and the selection are cleared only after the query has succeeded.
    m_listProblems.DeleteAllItems();
    m_listAnswers.DeleteAllItems();
    ClearSelection();
    for (; !rows->EndOfFile(); rows->MoveNext())
        AddRow(m_listProblems, CUserDatabase::StoredTextOf(rows->GetCollect(L"Problem")), static_cast<long>(rows->GetCollect(L"PId")));
    FitColumns();
}

void CRobotEditDlg::LoadAnswers(const int* problemId) {
    _RecordsetPtr rows;
    // On a failed query the answers stay as they were.
    if (!Database().Query(rows, "SELECT AId, Answer, GId FROM Answer WHERE PId=%d", *problemId))
        return static_cast<void>(MessageBox(CTextInfo::Text(CTextInfo::MT0078).GetString(), L"", MB_OK));
    m_listAnswers.DeleteAllItems();
    for (; !rows->EndOfFile(); rows->MoveNext()) {
        const _variant_t group = rows->GetCollect(L"GId");
        // An answer with no group counts as learned.
        const bool learned = group.IsNull() || static_cast<long>(group) == RobotKnowledge::LEARNED_GROUP;
        AddRow(m_listAnswers, learned ? L"机器人自动学习" : L"自定义", static_cast<long>(rows->GetCollect(L"AId")));
        m_listAnswers.SetItemText(m_listAnswers.GetItemCount() - 1, 1, CUserDatabase::StoredTextOf(rows->GetCollect(L"Answer")).c_str());
    }
    FitColumns();
}

// A stored key matches when it occurs in the search text's key, literally,
// as the robot matches a visitor's line.
void CRobotEditDlg::FindProblems() {
    CString typed;
    m_editSearch.GetWindowText(typed);
    const std::wstring text = typed.Trim().GetString();
    // A search that is blank after trimming does nothing.
    if (text.empty()) return;
    const std::wstring key = RobotKnowledge::KeyOf(text);
    // The search key must have at least MIN_KEY_LENGTH characters before any list changes.
    if (key.size() < MIN_KEY_LENGTH) return static_cast<void>(ShowMessage(CTextInfo::Text(CTextInfo::MT0079)));
    m_listProblems.DeleteAllItems();
    ClearSelection();
    // When the look-up gives nothing, the question list stays empty.
    if (const auto found = RobotKnowledge::QuestionsWithin(key)) {
        for (const RobotKnowledge::Question& question : *found) AddRow(m_listProblems, question.text, question.id);
    }
    FitColumns();
}

// A group's questions replace the list before the group row becomes the
// selection, which the refill would clear.
void CRobotEditDlg::OnListClick(int listId, int row) {
    // A click that misses every row (-1) drops the selection but leaves the lists and the edit
    // field as they are.
    if (row == -1) {
        selectedList_ = 0;
        selectedRow_ = -1;
        return;
    }
    if (listId == IDC_GROUPS) {
        const int group = RowData(m_listGroups, row);
        LoadProblems(&group);
        m_editText.SetWindowText(L"");
    } else if (listId == IDC_PROBLEMS) {
        // currentProblem_ keeps the question whose answers are shown; DeleteAnswer uses it once
        // the last answer is gone.
        currentProblem_ = RowData(m_listProblems, row);
        LoadAnswers(&currentProblem_);
        ShowEditLabel(CTextInfo::UT0099);
        m_editText.SetWindowText(m_listProblems.GetItemText(row, 0));
    } else {
        ShowEditLabel(CTextInfo::UT0100);
        m_editText.SetWindowText(m_listAnswers.GetItemText(row, 1));
    }
    // Set after the branch, because LoadProblems clears the selection.
    selectedList_ = listId;
    selectedRow_ = row;
    const CRect label(14, 483, 200, 600);
    // Repaints the area around the edit label, whose text may have changed.
    InvalidateRect(&label);
}

void CRobotEditDlg::FitColumns() {
    Fit(m_listGroups, kGroupsFit);
    Fit(m_listProblems, kProblemsFit);
    Fit(m_listAnswers, kAnswersFit);
}

// A row index outlives neither a refill nor a delete: kept, it would make
// 删除 and 更新 act on whatever row came to stand there.
void CRobotEditDlg::ClearSelection() {
    // Index −1 makes SetItemState apply to every row.
    selectedList_ = 0;
    selectedRow_ = -1;
    for (CListCtrl* list : {&m_listProblems, &m_listAnswers}) list->SetItemState(-1, 0, LVIS_SELECTED);
    m_editText.SetWindowText(L"");
}

CListCtrl* CRobotEditDlg::ListOf(int id) {
    // An id of 0 (no selection) or any other id gives null. SaveEdit and OnNotify use this to tell
    // the three lists apart from other controls.
    switch (id) {
        case IDC_GROUPS: return &m_listGroups;
        case IDC_PROBLEMS: return &m_listProblems;
        case IDC_ANSWERS: return &m_listAnswers;
        default: return nullptr;
    }
}

// ---------------------------------------------------------------- changes

void CRobotEditDlg::SaveEdit() {
    CListCtrl* list = ListOf(selectedList_);
    // Without a selected row, a message is shown. With one, blank text is ignored without any
    // message.
    if (!list || selectedRow_ < 0) return static_cast<void>(ShowMessage(CTextInfo::Text(CTextInfo::MT0080)));
    CString typed;
    m_editText.GetWindowText(typed);
    const std::wstring text = typed.Trim().GetString();
    if (text.empty()) return;
    const bool changed = selectedList_ == IDC_ANSWERS    ? ChangeAnswer(text)
                         : selectedList_ == IDC_PROBLEMS ? ChangeProblem(text)
                                                         : ChangeGroup(text);
    // The row shows the new text only after the database has taken it; answers keep their text in
    // column 1.
    if (changed) list->SetItemText(selectedRow_, selectedList_ == IDC_ANSWERS ? 1 : 0, text.c_str());
}

bool CRobotEditDlg::ChangeAnswer(const std::wstring& text) {
    // A duplicate text gets its own message. Saving an answer's unchanged text counts as a
    // duplicate too, because the answer's own row matches. A failed look-up leaves changed false
    // and shows MT0082, as does any update that touches other than one row.
    if (CUtility::Instance()->GetStringLen(text) > MAX_TEXT_LENGTH) return ShowMessage(CTextInfo::Text(CTextInfo::MT0085)), false;
    const std::optional<bool> known = Finds("SELECT AId FROM Answer WHERE Answer=?", "Answer", text);
    if (known.value_or(false)) return ShowMessage(CTextInfo::Text(CTextInfo::MT0086)), false;
    const bool changed = known && Database().PrepareCommand("UPDATE Answer SET Answer=? WHERE AId=%d",
                                                            RowData(m_listAnswers, selectedRow_));
    if (changed) Database().AddTextParameter("Answer", text);
    if (!changed || Database().ExecuteCommand() != 1) return ShowMessage(CTextInfo::Text(CTextInfo::MT0082)), false;
    return true;
}

// A text another question has already is refused as a failed change.
bool CRobotEditDlg::ChangeProblem(const std::wstring& text) {
    if (CUtility::Instance()->GetStringLen(text) > MAX_TEXT_LENGTH) return ShowMessage(CTextInfo::Text(CTextInfo::MT0084)), false;
    const std::optional<bool> known = Finds("SELECT PId FROM Problem WHERE Problem=?", "Problem", text);
    // A text another question already has fails here, with no message of its own.
    const bool changed = known && !*known &&
                         Database().PrepareCommand("UPDATE Problem SET Problem=?, ProblemSpell=? WHERE PId=%d",
                                                   RowData(m_listProblems, selectedRow_));
    if (changed) {
        Database().AddTextParameter("Problem", text);
        // ProblemSpell stores the key of the text, the same KeyOf that FindProblems searches with.
        Database().AddTextParameter("ProblemSpell", RobotKnowledge::KeyOf(text));
    }
    if (!changed || Database().ExecuteCommand() != 1) return ShowMessage(CTextInfo::Text(CTextInfo::MT0082)), false;
    return true;
}

// The learned group keeps its name.
bool CRobotEditDlg::ChangeGroup(const std::wstring& text) {
    // Row 0 is the learned group, so the change is refused without a message.
    if (selectedRow_ == 0) return false;
    if (CUtility::Instance()->GetStringLen(text) > MAX_GROUP_NAME_LENGTH)
        return ShowMessage(CTextInfo::Text(CTextInfo::MT0081)), false;
    const std::optional<bool> known = Finds("SELECT GId FROM [Group] WHERE GName=?", "GName", text);
    if (known.value_or(false)) return ShowMessage(CTextInfo::Text(CTextInfo::MT0083)), false;
    const bool changed = known && Database().PrepareCommand("UPDATE [Group] SET GName=? WHERE GId=%d",
                                                            RowData(m_listGroups, selectedRow_));
    if (changed) Database().AddTextParameter("GName", text);
    if (!changed || Database().ExecuteCommand() != 1) return ShowMessage(CTextInfo::Text(CTextInfo::MT0082)), false;
    return true;
}

void CRobotEditDlg::DeleteSelected() {
    // Groups cannot be deleted: a group row, or no selection, gets MT0038.
    if (selectedList_ == IDC_PROBLEMS) return DeleteProblem();
    if (selectedList_ == IDC_ANSWERS) return DeleteAnswer();
    ShowMessage(CTextInfo::Text(CTextInfo::MT0038));
}

void CRobotEditDlg::DeleteProblem() {
    if (selectedRow_ < 0) return;
    const int problemId = RowData(m_listProblems, selectedRow_);
    // The answers go first, then the question. If either delete fails, the lists stay as they
    // were.
    if (Database().Execute(L"DELETE FROM Answer WHERE PId=%d", problemId) == -1 ||
        Database().Execute(L"DELETE FROM Problem WHERE PId=%d", problemId) == -1)
        return;
    m_listProblems.DeleteItem(selectedRow_);
    m_listAnswers.DeleteAllItems();
    ClearSelection();
    FitColumns();
}

// The last answer of a question takes the question with it.
void CRobotEditDlg::DeleteAnswer() {
    if (selectedRow_ < 0) return;
    // The row leaves the list only after the database delete has succeeded.
    if (Database().Execute(L"DELETE FROM Answer WHERE AId=%d", RowData(m_listAnswers, selectedRow_)) == -1) return;
    m_listAnswers.DeleteItem(selectedRow_);
    // Once the last answer is gone, its question is removed through currentProblem_, the question
    // whose answers LoadAnswers showed.
    if (m_listAnswers.GetItemCount() == 0) DeleteCurrentProblem();
    ClearSelection();
    FitColumns();
}

void CRobotEditDlg::DeleteCurrentProblem() {
    // The database result is not checked. Only the first row holding the id leaves the list.
    Database().Execute(L"DELETE FROM Problem WHERE PId=%d", currentProblem_);
    for (int row = 0; row < m_listProblems.GetItemCount(); ++row) {
        if (RowData(m_listProblems, row) == currentProblem_) return static_cast<void>(m_listProblems.DeleteItem(row));
    }
}

// ---------------------------------------------------------------- window

BOOL CRobotEditDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case IDC_TITLE_CLOSE:
        // Escape reaches Close through IDCANCEL, the same way as the title's close button.
        case IDCANCEL: Close(); return TRUE;
        // Enter is swallowed, so it closes nothing.
        case IDOK: return TRUE;
        case IDC_MINIMIZE: ShowWindow(SW_MINIMIZE); return TRUE;
        case IDC_FIND: FindProblems(); return TRUE;
        case IDC_UPDATE: SaveEdit(); return TRUE;
        case IDC_DELETE: DeleteSelected(); return TRUE;
        default: return ToolWindow::OnCommand(wParam, lParam);
    }
}

BOOL CRobotEditDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Only NM_CLICK from one of the three lists is handled here; everything else goes to
    // ToolWindow.
    if (!header || header->code != NM_CLICK || !ListOf(static_cast<int>(header->idFrom)))
        return ToolWindow::OnNotify(wParam, lParam, result);
    // iItem is −1 when the click hit no row.
    OnListClick(static_cast<int>(header->idFrom), reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
    if (result) *result = 0;
    return TRUE;
}

LRESULT CRobotEditDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_CLOSE also takes the delayed path through Close instead of the default close.
    if (message != WM_CLOSE) return ToolWindow::WindowProc(message, wParam, lParam);
    Close();
    return 0;
}

// The options window takes input again at once; the editor goes on the tick.
void CRobotEditDlg::Close() {
    // owner_ is cleared after telling the page, so a second Close, or the destructor, does not
    // tell it again.
    if (owner_) owner_->OnEditorClosed();
    owner_ = nullptr;
    SetTimer(TIMER_CLOSE, CLOSE_DELAY_MS);
}

// The head picture's left part and its band from x 110 on, each stretched
// to its place under the caption.
void CRobotEditDlg::PaintContent(CDC& dc) {
    CRect client;
    GetClientRect(&client);
    const CSize head = m_head.GetSize();
    // The caption band spans y 26 to 75, drawn from the picture's 49-pixel-high top. Its left 80
    // pixels are stretched over x 1 to 131.
    m_head.DrawNinePart(dc, CRect(1, 26, 131, 75), CRect(0, 0, 80, 49), SkinEdges{});
    m_head.DrawNinePart(dc, CRect(131, 26, client.Width() - 1, 75), CRect(110, 0, head.cx, 49), SkinEdges{});
    CBrush groupsFrame(kRobotEditBorder);
    // The group list's frame is (8, 82) to (222, 561), one pixel around the list's 212 × 477 area
    // at (9, 83).
    const CRect aroundGroups(8, 82, 8 + 214, 82 + 479);
    dc.FrameRect(&aroundGroups, &groupsFrame);
    CBrush listFrame(kRobotEditListFrame);
    for (const int top : {82, 328}) {
        // The frame width is client.Width() − 235, and the list width is WIDTH − 237. When the
        // client area is WIDTH wide, each frame is two pixels wider than its list.
        const CRect around(228, top, 228 + client.Width() - 235, top + (client.Height() - 367));
        dc.FrameRect(&around, &listFrame);
    }
}

int CRobotEditDlg::ShowMessage(const CString& text) {
    // An exclamation message box owned by this window; its return value is passed on to the
    // caller.
    return ShowSkinMessageBox(GetSafeHwnd(), text, L"Vekora", MB_ICONEXCLAMATION, 0);
}
