/*
 * Runs the leave-word browser. Its template is registered during static initialisation, its
 * controls are bound in DoDataExchange, and OnInitDialog skins them, builds the list's five
 * columns and loads the rows. Each load reads the LeaveWord table into m_words and lists one row
 * per entry, whose item data is the entry's index there. A row click fills the detail labels and
 * sets m_nShownRow. Deletions, clearing and server frames change the store through
 * LocalMessageStore and then Reload. Export reads the table again in ascending date order and
 * writes it through LeaveWordExport.
 */
#include "leavewords/CLeavewordDlg.h"

#include <algorithm>
#include <filesystem>

#include "CBrush.h"
#include "CFileDialog.h"
#include "CFrameReader.h"
#include "CInfoMgr.h"
#include "common/HandCursor.h"
#include "common/CTextInfo.h"
#include "common/CUserDatabase.h"
#include "common/ExportFile.h"
#include "common/PayloadText.h"
#include "common/ShowSkinMessageBox.h"
#include "common/SkinColours.h"
#include "common/TemplateControls.h"
#include "CPaintDC.h"
#include "DialogTemplate.h"
#include "leavewords/MailToAddress.h"
#include "main/LocalMessageStore.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "ShellOpen.h"
#include "Utf8.h"

namespace {

// The dialog size; OnInitDialog applies it again with SetWindowPos.
constexpr int kLeavewordWidth = 562;
constexpr int kLeavewordHeight = 390;
constexpr int kActionButtonWidth = 71;
constexpr int kActionButtonHeight = 26;
constexpr int kButtonGap = 6;
constexpr int kActionButtonTop = 359;
constexpr COLORREF kLeavewordLabelColour = 0x3D3E3C;
constexpr COLORREF kContentBorder = 0xADA8A5;
constexpr COLORREF kLeavewordListFrame = 0xADA9A8;
const wchar_t* const kExportFailed = L"导出留言失败";
const wchar_t* const kBadAddress = L"EMAIL地址不正确，无法回复邮件！";
const wchar_t* const kLeaveWordExportFilter = L"Data Files(*.txt)|*.txt||";
constexpr const char* kLoadStatement = "SELECT * FROM LeaveWord ORDER BY Lwdate DESC";
constexpr const char* kExportStatement = "select Lwname,Lwdate,Email,Tel,Content from LeaveWord order by Lwdate asc ";

using T = TemplateControls;

ControlTemplate LeavewordButton(int id, RECT place, const wchar_t* text = L"") {
    return T::Control(id, L"Button", place, BS_PUSHBUTTON, text);
}

ControlTemplate LeavewordLabel(int id, RECT place, const wchar_t* text = L"") {
    return T::Control(id, L"Static", place, SS_LEFT, text);
}

// The action buttons along the bottom, right-aligned with the list, in this order.
RECT ActionButton(int index) {
    constexpr int kActions = 6;
    // 551 is the content box's right edge, and each button sits 77 to the right of the one before.
    // Example: index 0 spans 95 to 166, index 5 spans 480 to 551.
    const int left =
        551 - kActions * kActionButtonWidth - (kActions - 1) * kButtonGap + index * (kActionButtonWidth + kButtonGap);
    return RECT{left, kActionButtonTop, left + kActionButtonWidth, kActionButtonTop + kActionButtonHeight};
}

// Runs the registration during static initialisation; the bool only holds its result. The maximize
// button is created disabled, and OnCommand has no case for it.
const bool registeredCLeavewordDlg = DialogTemplates::Register(DialogTemplate{
    CLeavewordDlg::IDD, kLeavewordWidth, kLeavewordHeight, WS_POPUP | DS_CENTER, 0, L"留言",
    {
        LeavewordButton(CLeavewordDlg::IDC_MINIMIZE, {kLeavewordWidth - 60, 8, kLeavewordWidth - 48, 19}),
        T::Control(CLeavewordDlg::IDC_MAXIMIZE, L"Button", {kLeavewordWidth - 40, 8, kLeavewordWidth - 28, 19},
                   BS_PUSHBUTTON | WS_DISABLED),
        LeavewordButton(CLeavewordDlg::IDC_TITLE_CLOSE, {kLeavewordWidth - 20, 8, kLeavewordWidth - 8, 19}),
        LeavewordLabel(CLeavewordDlg::IDC_NAME_LABEL, {14, 41, 62, 56}, L"姓名："),
        LeavewordLabel(CLeavewordDlg::IDC_NAME, {62, 41, 280, 56}),
        LeavewordLabel(CLeavewordDlg::IDC_TEL_LABEL, {290, 41, 338, 56}, L"电话："),
        LeavewordLabel(CLeavewordDlg::IDC_TEL, {338, 41, 550, 56}),
        LeavewordLabel(CLeavewordDlg::IDC_EMAIL_LABEL, {14, 62, 62, 77}, L"EMAIL："),
        LeavewordLabel(CLeavewordDlg::IDC_EMAIL, {62, 62, 280, 77}),
        LeavewordLabel(CLeavewordDlg::IDC_TIME_LABEL, {290, 62, 338, 77}, L"时 间："),
        LeavewordLabel(CLeavewordDlg::IDC_TIME, {338, 62, 550, 77}),
        T::Control(CLeavewordDlg::IDC_CONTENT, L"Edit", {10, 80, 551, 197},
                   ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL),
        T::Control(CLeavewordDlg::IDC_LIST, L"SysListView32", {11, 206, 550, 354}, LVS_REPORT | LVS_SHOWSELALWAYS),
        LeavewordButton(CLeavewordDlg::IDC_MAIL, ActionButton(0), L"回复邮件"),
        LeavewordButton(CLeavewordDlg::IDC_DELETE, ActionButton(1), L"删除"),
        LeavewordButton(CLeavewordDlg::IDC_DELETE_CHECKED, ActionButton(2), L"删除选中项"),
        LeavewordButton(CLeavewordDlg::IDC_EXPORT, ActionButton(3), L"导出"),
        LeavewordButton(CLeavewordDlg::IDC_CLEAR, ActionButton(4), L"清空"),
        LeavewordButton(CLeavewordDlg::IDC_CLOSE, ActionButton(5), L"关闭"),
    }});

std::wstring ColumnText(_RecordsetPtr& rows, const wchar_t* column) { return rows->GetCollect(column).StoredText(); }

bool EndsWithTxt(const std::wstring& path) {
    // Anything shorter than four characters cannot end in ".txt".
    if (path.size() < 4) return false;
    std::wstring end = path.substr(path.size() - 4);
    // Only ASCII A to Z are lowered, by adding 32, so ".TXT" and ".Txt" both match.
    std::transform(end.begin(), end.end(), end.begin(), [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c + 32 : c; });
    return end == L".txt";
}

}  // namespace

CLeavewordDlg::CLeavewordDlg() : ToolWindow(IDD, WM_OPEN_LEAVE_WORD, IDC_TITLE_CLOSE) {}

void CLeavewordDlg::DoDataExchange(CDataExchange* dx) {
    const std::pair<int, CWnd*> controls[] = {
        {IDC_MINIMIZE, &m_btnMinimize},     {IDC_MAXIMIZE, &m_btnMaximize},   {IDC_MAIL, &m_btnMail},
        {IDC_DELETE, &m_btnDelete},         {IDC_DELETE_CHECKED, &m_btnDeleteChecked},
        {IDC_EXPORT, &m_btnExport},         {IDC_CLEAR, &m_btnClear},         {IDC_CLOSE, &m_btnClose},
        {IDC_NAME_LABEL, &m_stcNameLabel},  {IDC_TEL_LABEL, &m_stcTelLabel},  {IDC_EMAIL_LABEL, &m_stcEmailLabel},
        {IDC_TIME_LABEL, &m_stcTimeLabel},  {IDC_NAME, &m_stcName},           {IDC_TEL, &m_stcTel},
        {IDC_EMAIL, &m_stcEmail},           {IDC_TIME, &m_stcTime},           {IDC_CONTENT, &m_editContent},
        {IDC_LIST, &m_list},
    };
    // Each member is bound to the template control of its id; the pairs are independent, so their
    // order does not matter.
    for (const auto& [id, control] : controls) DDX_Control(dx, id, *control);
}

BOOL CLeavewordDlg::OnInitDialog() {
    ToolWindow::OnInitDialog();
    SetWindowText(L"留言");
    // Only the size changes: SWP_NOMOVE keeps the position that DS_CENTER gave.
    SetWindowPos(nullptr, 0, 0, kLeavewordWidth, kLeavewordHeight, SWP_NOMOVE | SWP_NOZORDER);
    SkinControls();
    // Column 0 has no title and is 23 wide; it holds the check box that LVS_EX_CHECKBOXES adds,
    // and its item text stays empty.
    const std::pair<const wchar_t*, int> columns[] = {{L"", 23}, {L"姓名", 100}, {L"电话", 150}, {L"EMAIL", 133}, {L"日期", 133}};
    // The bound of 5 is the number of entries in `columns`.
    for (int column = 0; column < 5; ++column)
        m_list.InsertColumn(column, columns[column].first, LVCFMT_LEFT, columns[column].second);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    LoadLeaveWords();
    m_header.SetHeadBitmap(L"headbmp.bmp");
    m_header.SubclassWindow(m_list.GetHeaderCtrl()->m_hWnd);
    return TRUE;
}

void CLeavewordDlg::SkinControls() {
    // Every child, labels and buttons alike, gets the shared CInfoMgr font.
    for (CWnd* child : GetChildren()) child->SetFont(&CInfoMgr::Instance()->Font);
    PlaceTitleButtons(m_btnMinimize, m_btnMaximize);
    for (CDefaultButton* button : {&m_btnMail, &m_btnDelete, &m_btnDeleteChecked, &m_btnExport, &m_btnClear, &m_btnClose}) {
        button->SetSkin(L"butDefault");
        button->SetTextColor(kButtonTextColour);
    }
    for (CTransparentStatic* label : {&m_stcNameLabel, &m_stcTelLabel, &m_stcEmailLabel, &m_stcTimeLabel, &m_stcName,
                                      &m_stcTel, &m_stcEmail, &m_stcTime})
        label->SetTextColor(kLeavewordLabelColour);
    m_editContent.SetBorderColor(kContentBorder);
}

bool CLeavewordDlg::OnRead(const char* frame, const int& length) {
    const CFrameReader reader(frame, length);
    // Only MSG_GET_LEAVE_WORD is taken; for any other code the frame is left to other readers by
    // returning false.
    if (reader.Code() != MSG_GET_LEAVE_WORD) return false;
    InsertLeaveWord(reader.TextFrom(0));
    return true;
}

BOOL CLeavewordDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case IDC_CLOSE: StartClosing(); return TRUE;
        case IDC_DELETE: DeleteLeaveWord(); return TRUE;
        case IDC_EXPORT: ExportLeaveWords(); return TRUE;
        case IDC_MINIMIZE: ShowWindow(SW_MINIMIZE); return TRUE;
        case IDC_DELETE_CHECKED: DeleteChecked(); return TRUE;
        case IDC_CLEAR: ClearAll(); return TRUE;
        case IDC_MAIL: OpenMailTo(); return TRUE;
        // The title close button, the maximize button and any other id go to ToolWindow.
        default: return ToolWindow::OnCommand(wParam, lParam);
    }
}

BOOL CLeavewordDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Left or right, single or double, every click on the list shows the clicked entry.
    const bool click = header && (header->code == NM_CLICK || header->code == NM_DBLCLK || header->code == NM_RCLICK ||
                                  header->code == NM_RDBLCLK);
    // A click from any control other than the list, and every other notification, goes to the
    // base.
    if (!click || header->idFrom != static_cast<UINT_PTR>(IDC_LIST)) return ToolWindow::OnNotify(wParam, lParam, result);
    // List clicks carry an NMITEMACTIVATE, whose iItem and iSubItem ShowLeaveWord reads.
    ShowLeaveWord(*reinterpret_cast<const NMITEMACTIVATE*>(lParam));
    if (result) *result = 0;
    return TRUE;
}

BOOL CLeavewordDlg::PreTranslateMessage(MSG* msg) {
    HandCursor::ShowOver(msg, {&m_list});
    return ToolWindow::PreTranslateMessage(msg);
}

void CLeavewordDlg::PaintContent(CDC& dc) {
    CBrush frame(kLeavewordListFrame);
    // 10,205 to 551,355: one pixel outside the list's template box of 11,206 to 550,354, so the
    // frame surrounds it.
    const CRect around(10, 205, 10 + 541, 205 + 150);
    dc.FrameRect(&around, &frame);
}

// ---------------------------------------------------------------- rows

bool CLeavewordDlg::ReadLeaveWords(const char* statement, std::vector<LeaveWord>& words) {
    _RecordsetPtr rows;
    // The statement goes in as the argument of "%s", never as the format itself. A failed query
    // returns false with `words` untouched.
    if (!CUserDatabase::Instance()->Query(rows, "%s", statement)) return false;
    try {
        // Columns are read by name, so the column order of "SELECT *" does not matter. Fields are
        // pushed in the order the LeaveWord accessors expect: date, name, e-mail, telephone,
        // content.
        for (; !rows->EndOfFile(); rows->MoveNext())
            words.push_back(LeaveWord{{ColumnText(rows, L"Lwdate"), ColumnText(rows, L"Lwname"), ColumnText(rows, L"Email"),
                                       ColumnText(rows, L"Tel"), ColumnText(rows, L"Content")}});
    } catch (const _com_error&) {
        // Entries read before the error stay in `words`. LoadLeaveWords clears them, and
        // ExportLeaveWords drops its own vector.
        return false;
    }
    return true;
}

void CLeavewordDlg::LoadLeaveWords() {
    // The rows and the entries they index are emptied together, so no row is left pointing past
    // the new m_words.
    m_list.DeleteAllItems();
    m_words.clear();
    // A failed read lists nothing, not the part that was read.
    if (!ReadLeaveWords(kLoadStatement, m_words)) m_words.clear();
    for (std::size_t index = 0; index < m_words.size(); ++index) {
        const LeaveWord& word = m_words[index];
        // The statements sort newest first, so row order follows the query.
        const int row = m_list.InsertItem(static_cast<int>(index), L"");
        m_list.SetItemText(row, 1, word.Name().c_str());
        m_list.SetItemText(row, 2, word.Tel().c_str());
        m_list.SetItemText(row, 3, word.Email().c_str());
        m_list.SetItemText(row, 4, word.Date().c_str());
        m_list.SetItemData(row, index);
    }
}

const LeaveWord* CLeavewordDlg::RowLeaveWord(int row) const {
    // Covers m_nShownRow at -1 and a GetNextItem of -1 alike; an index beyond m_words also gives
    // null.
    if (row < 0 || row >= m_list.GetItemCount()) return nullptr;
    const DWORD_PTR index = m_list.GetItemData(row);
    return index < m_words.size() ? &m_words[index] : nullptr;
}

int CLeavewordDlg::RowOf(const LeaveWord& word) const {
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (const LeaveWord* held = RowLeaveWord(row); held && *held == word) return row;
    return -1;
}

void CLeavewordDlg::Reload() {
    // The entry is copied before LoadLeaveWords clears m_words, which would leave `shown`
    // dangling.
    const LeaveWord* shown = RowLeaveWord(m_nShownRow);
    const std::optional<LeaveWord> kept = shown ? std::optional<LeaveWord>(*shown) : std::nullopt;
    LoadLeaveWords();
    // Example: the shown entry is in row 0 and a newer one arrives; after the load it is found in
    // row 1, and m_nShownRow becomes 1.
    m_nShownRow = kept ? RowOf(*kept) : -1;
    // When the entry is found, the labels keep their text, which already shows it.
    if (m_nShownRow < 0) ClearDetails();
}

void CLeavewordDlg::InsertLeaveWord(std::string_view payload) {
    const std::vector<RecordText> fields = PayloadText::WideFields(payload);
    // A payload with any other field count stores nothing and leaves the list as it was.
    if (fields.size() != LocalMessageStore::kLeaveWordFields) return;
    LocalMessageStore::AddLeaveWord(fields);
    Reload();
}

// ---------------------------------------------------------------- details

void CLeavewordDlg::ShowLeaveWord(const NMITEMACTIVATE& click) {
    // A click on empty space has iItem below zero; the shown entry is forgotten.
    if (click.iItem < 0) {
        m_nShownRow = -1;
        return ClearDetails();
    }
    // Clicks in column 0, where the check box sits, leave the shown entry and details as they are.
    if (click.iSubItem == 0) return;
    const LeaveWord* word = RowLeaveWord(click.iItem);
    if (!word) return;
    m_nShownRow = click.iItem;
    ShowDetails(*word);
}

void CLeavewordDlg::ShowDetails(const LeaveWord& word) {
    m_stcName.SetWindowText(word.Name().c_str());
    m_stcEmail.SetWindowText(word.Email().c_str());
    m_stcTel.SetWindowText(word.Tel().c_str());
    m_stcTime.SetWindowText(word.Date().c_str());
    m_editContent.SetWindowText(word.Content().c_str());
}

void CLeavewordDlg::ClearDetails() {
    // The five value controls are emptied; the four caption labels keep their text.
    for (CWnd* value : std::initializer_list<CWnd*>{&m_stcName, &m_stcTel, &m_stcEmail, &m_stcTime, &m_editContent})
        value->SetWindowText(L"");
}

// ---------------------------------------------------------------- delete

void CLeavewordDlg::DeleteLeaveWord() {
    // Acts on the entry last clicked, not on the list's selection.
    const LeaveWord* shown = RowLeaveWord(m_nShownRow);
    if (!shown) return;
    // Asks with the same MT0039 text as AskToDelete, but through the plain MessageBox with an
    // empty caption.
    if (MessageBox(CTextInfo::Instance()->Get(CTextInfo::MT0039).GetString(), L"", MB_YESNO) != IDYES) return;
    RemoveAll({*shown});
}

void CLeavewordDlg::DeleteChecked() {
    const std::vector<LeaveWord> checked = CheckedLeaveWords();
    // With nothing checked, the MT0038 warning shows and nothing is asked.
    if (checked.empty()) return ShowWarning(CTextInfo::Instance()->Get(CTextInfo::MT0038));
    if (!AskToDelete()) return;
    RemoveAll(checked);
}

void CLeavewordDlg::ClearAll() {
    // With no entries, nothing is asked and the store is left alone.
    if (m_words.empty() || !AskToDelete()) return;
    LocalMessageStore::RemoveAllLeaveWords();
    // Set before Reload so that no kept entry is looked for and the details are emptied.
    m_nShownRow = -1;
    Reload();
}

std::vector<LeaveWord> CLeavewordDlg::CheckedLeaveWords() const {
    std::vector<LeaveWord> checked;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (const LeaveWord* word = RowLeaveWord(row); word && m_list.GetCheck(row)) checked.push_back(*word);
    return checked;
}

void CLeavewordDlg::RemoveAll(const std::vector<LeaveWord>& words) {
    // Each removal goes by the entry's full field values. The list is reloaded once, after all of
    // them.
    for (const LeaveWord& word : words) LocalMessageStore::RemoveLeaveWord(word.fields);
    Reload();
}

bool CLeavewordDlg::AskToDelete() {
    // Also serves as the confirmation to overwrite an existing export file.
    return ShowSkinMessageBox(m_hWnd, CTextInfo::Instance()->Get(CTextInfo::MT0039), kMessageCaption, MB_YESNO | MB_ICONQUESTION,
                              0) == IDYES;
}

// ---------------------------------------------------------------- mail and export

void CLeavewordDlg::OpenMailTo() {
    // Follows the first selected row, not the clicked entry. With nothing selected, the empty
    // e-mail yields "mailto:" alone, so a blank mail opens instead of the warning.
    const LeaveWord* selected = RowLeaveWord(m_list.GetNextItem(-1, LVNI_SELECTED));
    const std::optional<CString> address = MailToAddress::For(selected ? selected->Email() : std::wstring());
    if (!address) return ShowWarning(kBadAddress);
    sys::ShellOpen::Open(address->str());
}

void CLeavewordDlg::ExportLeaveWords() {
    // FALSE makes it a save dialog.
    CFileDialog dialog(FALSE, nullptr, nullptr, 0, kLeaveWordExportFilter, this);
    if (dialog.DoModal() != IDOK) return;
    std::wstring path = dialog.GetPathName().str();
    if (path.empty()) return;
    // Example: "notes" becomes "notes.txt", while "notes.TXT" is kept as typed.
    if (!EndsWithTxt(path)) path += L".txt";
    std::error_code error;
    // The check uses the final path, with ".txt". When existence cannot be determined, `error` is
    // set and exists returns false, so the file counts as new.
    if (std::filesystem::exists(std::filesystem::path(sys::Utf8::FromWide(path)), error) && !AskToDelete()) return;
    std::vector<LeaveWord> words;
    if (!ReadLeaveWords(kExportStatement, words)) return ShowWarning(kExportFailed);
    // An empty table writes no file and shows no message.
    if (words.empty()) return;
    LeaveWordExport document;
    for (const LeaveWord& word : words) document.Add(word);
    if (!ExportFile::Write(path, document.Bytes())) return ShowWarning(kExportFailed);
    // Success is reported through the same exclamation box as the warnings.
    ShowWarning(CTextInfo::Instance()->Get(CTextInfo::MT0097));
}

void CLeavewordDlg::ShowWarning(const CString& text) {
    ShowSkinMessageBox(m_hWnd, text, kMessageCaption, MB_OK | MB_ICONEXCLAMATION, 0);
}
