/*
 * Runs the personal phrase maintenance window. The tree on the left lists the operator's phrases
 * grouped by type, and selecting one fills the type, title and content boxes. The add, modify and
 * delete buttons write through PersonalPhrases and then reload everything. m_phrases holds what
 * LoadPhrases last read, tree items carry phrase ids, and an id of 0 means no phrase. Every edit
 * is trimmed, checked by Refused and checked for an exact duplicate before it is written; a write
 * that fails leaves the window as it was.
 */
#include "phrases/CPharseSetDlg.h"

#include "CBrush.h"
#include "CDC.h"
#include "CInfoMgr.h"
#include "common/HandCursor.h"
#include "common/CTextInfo.h"
#include "common/ShowSkinMessageBox.h"
#include "CUtility.h"
#include "common/TemplateControls.h"
#include "main/VekDeskMessages.h"
#include "phrases/PhraseTree.h"

namespace {

using T = TemplateControls;

constexpr int kPhraseSetWidth = 562;
constexpr int kPhraseSetHeight = 390;
constexpr COLORREF kPhraseSetLabelColour = 0x6D6968;
constexpr COLORREF kPhraseSetBorderColour = 0xAEA9A8;
constexpr COLORREF kTreeFrameColour = 0xB0ACAB;
// The picker's root of the public phrases: no personal type may bear it.
const wchar_t* const kPublicType = L"公共常用语";

ControlTemplate PhraseSetButton(int id, RECT rect, const wchar_t* text = L"") {
    return T::Control(id, L"Button", rect, BS_PUSHBUTTON | WS_TABSTOP, text);
}

// Enter stays in the title and content boxes instead of closing the window; only the content box
// scrolls.
constexpr DWORD kMultiLine = ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_TABSTOP;

// The three title buttons sit 20 pixels apart, at x 502, 522 and 542; maximize is disabled.
const bool registeredCPharseSetDlg = DialogTemplates::Register(DialogTemplate{
    CPharseSetDlg::IDD, kPhraseSetWidth, kPhraseSetHeight, WS_POPUP | DS_CENTER, 0, L"常用语设置",
    {
        PhraseSetButton(CPharseSetDlg::IDC_MINIMIZE, T::At(kPhraseSetWidth - 60, 8, 12, 11)),
        T::Control(CPharseSetDlg::IDC_MAXIMIZE, L"Button", T::At(kPhraseSetWidth - 40, 8, 12, 11), BS_PUSHBUTTON | WS_DISABLED),
        PhraseSetButton(ToolWindow::IDC_CLOSE, T::At(kPhraseSetWidth - 20, 8, 12, 11)),
        T::Control(CPharseSetDlg::IDC_TREE, L"SysTreeView32", T::At(10, 37, 173, 318),
                TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS),
        T::Control(CPharseSetDlg::IDC_TYPE_LABEL, L"Static", T::At(191, 38, 60, 20), SS_LEFT, L"类型："),
        T::Control(CPharseSetDlg::IDC_TITLE_LABEL, L"Static", T::At(191, 82, 60, 20), SS_LEFT, L"标题："),
        T::Control(CPharseSetDlg::IDC_CONTENT_LABEL, L"Static", T::At(191, 177, 60, 20), SS_LEFT, L"内容："),
        T::Control(CPharseSetDlg::IDC_TYPE, L"ComboBox", T::At(189, 55, 363, 19), CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP),
        T::Control(CPharseSetDlg::IDC_TITLE, L"Edit", T::At(189, 100, 363, 69), kMultiLine),
        T::Control(CPharseSetDlg::IDC_CONTENT, L"Edit", T::At(189, 193, 363, 163), kMultiLine | WS_VSCROLL),
        PhraseSetButton(CPharseSetDlg::IDC_ADD, T::At(258, 358, 71, 26), L"新增"),
        PhraseSetButton(CPharseSetDlg::IDC_DELETE, T::At(333, 358, 71, 26), L"删除"),
        PhraseSetButton(CPharseSetDlg::IDC_MODIFY, T::At(408, 358, 71, 26), L"修改"),
        PhraseSetButton(CPharseSetDlg::IDC_QUIT, T::At(483, 358, 71, 26), L"退出"),
    }});

std::wstring TrimmedText(const CWnd& box) {
    CString text;
    box.GetWindowText(text);
    return text.Trim().str();
}

}  // namespace

// The window is registered with ToolWindow under WM_OPEN_PHRASE_SET, the message the picker's
// settings button sends.
CPharseSetDlg::CPharseSetDlg() : ToolWindow(IDD, WM_OPEN_PHRASE_SET) {}

void CPharseSetDlg::DoDataExchange(CDataExchange* dx) {
    ToolWindow::DoDataExchange(dx);
    const std::pair<int, CWnd*> controls[] = {
        {IDC_MINIMIZE, &m_btnMinimize}, {IDC_MAXIMIZE, &m_btnMaximize}, {IDC_TYPE_LABEL, &m_stcType},
        {IDC_TITLE_LABEL, &m_stcTitle}, {IDC_CONTENT_LABEL, &m_stcContent}, {IDC_TYPE, &m_cboType},
        {IDC_TITLE, &m_editTitle},      {IDC_CONTENT, &m_editContent},     {IDC_ADD, &m_btnAdd},
        {IDC_DELETE, &m_btnDelete},     {IDC_MODIFY, &m_btnModify},       {IDC_QUIT, &m_btnQuit},
        {IDC_TREE, &m_tree},
    };
    for (const auto& [id, control] : controls) DDX_Control(dx, id, *control);
}

BOOL CPharseSetDlg::OnInitDialog() {
    ToolWindow::OnInitDialog();
    SkinControls();
    PhraseTree::MakeImages(m_images);
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    // The phrases load after the image list is attached, so the items are created with their
    // images.
    LoadPhrases();
    return TRUE;
}

void CPharseSetDlg::SkinControls() {
    PlaceTitleButtons(m_btnMinimize, m_btnMaximize);
    CFont* font = &CInfoMgr::Instance()->Font;
    for (CTransparentStatic* label : {&m_stcType, &m_stcTitle, &m_stcContent}) {
        label->SetFont(font);
        label->SetTextColor(kPhraseSetLabelColour);
    }
    m_cboType.LoadInfo(L"combo", kPhraseSetBorderColour);
    m_editTitle.SetBorderColor(kPhraseSetBorderColour);
    m_editContent.SetBorderColor(kPhraseSetBorderColour);
    for (CDefaultButton* button : {&m_btnAdd, &m_btnDelete, &m_btnModify, &m_btnQuit}) {
        button->SetSkin(L"butDefault");
        button->SetFont(font);
        button->SetTextColor(kPhraseSetLabelColour);
        button->SetCursor(LoadCursor(nullptr, IDC_HAND));
    }
}

void CPharseSetDlg::PaintContent(CDC& dc) {
    Painter().SetDlgMode(this);
    CRect client;
    GetClientRect(&client);
    CBrush frame(kTreeFrameColour);
    // The frame runs one pixel outside the tree's left, top and right edges (tree at x 10, 173
    // wide; frame at x 9, 175 wide), and its height follows the client height.
    const CRect around(CPoint(9, 36), CSize(175, client.Height() - 69));
    dc.FrameRect(&around, &frame);
}

// ------------------------------------------------------------------ phrases

void CPharseSetDlg::LoadPhrases() {
    m_tree.DeleteAllItems();
    // The combo is reset along with the tree. Fill's second callback adds the types it reports,
    // and the combo sorts them (CBS_SORT).
    m_cboType.ResetContent();
    m_phrases = PersonalPhrases::All();
    PhraseTree::Fill(
        m_tree, m_phrases, [this](std::size_t row) { return static_cast<DWORD_PTR>(m_phrases[row].id); },
        [this](const std::wstring& type) { m_cboType.AddString(type.c_str()); });
}

const PersonalPhrase* CPharseSetDlg::Find(int id) const {
    for (const PersonalPhrase& phrase : m_phrases)
        if (phrase.id == id) return &phrase;
    return nullptr;
}

const PersonalPhrase* CPharseSetDlg::SelectedPhrase(const wchar_t* whenNone) const {
    const HTREEITEM item = m_tree.GetSelectedItem();
    // With nothing selected the user is told why. A selected group, with id 0, or an id not in
    // m_phrases returns null silently.
    if (!item) {
        Say(whenNone);
        return nullptr;
    }
    const int id = static_cast<int>(m_tree.GetItemData(item));
    return id == 0 ? nullptr : Find(id);
}

bool CPharseSetDlg::PhraseExists(const std::wstring& type, const std::wstring& title, const std::wstring& content) const {
    for (const PersonalPhrase& phrase : m_phrases)
        if (phrase.type == type && phrase.name == title && phrase.content == content) return true;
    return false;
}

void CPharseSetDlg::ShowSelected(HTREEITEM item) {
    // The boxes are emptied first, so selecting a group leaves them blank.
    EmptyBoxes();
    const int id = item ? static_cast<int>(m_tree.GetItemData(item)) : 0;
    const PersonalPhrase* phrase = id == 0 ? nullptr : Find(id);
    if (!phrase) return;
    m_cboType.SetWindowText(phrase->type.c_str());
    m_editTitle.SetWindowText(phrase->name.c_str());
    m_editContent.SetWindowText(phrase->content.c_str());
}

PersonalPhrase CPharseSetDlg::Edited() const {
    // The id is left at 0; ModifyPhrase copies the stored id in, while AddPhrase writes with 0.
    return PersonalPhrase{0, TrimmedText(m_cboType), TrimmedText(m_editTitle), TrimmedText(m_editContent)};
}

bool CPharseSetDlg::Refused(const PersonalPhrase& phrase) const {
    CUtility& utility = *CUtility::Instance();
    // A type equal to the picker's public root is refused first, with its own text from CTextInfo.
    if (phrase.type == kPublicType) {
        Say(CTextInfo::Instance()->Get(CTextInfo::MT1012), MB_ICONWARNING);
        return true;
    }
    const struct {
        bool fails;
        const wchar_t* text;
    } checks[] = {
        {phrase.type.empty(), L"常用语类型不能为空"},
        {utility.GetStringLen(phrase.type) > MAX_TYPE, L"常用语类型过长，最大长度25个字"},
        {phrase.name.empty(), L"常用语标题不能为空"},
        {utility.GetStringLen(phrase.name) > MAX_TITLE, L"常用语标题过长，最大长度50个字"},
        {phrase.content.empty(), L"常用语内容不能为空"},
        {utility.GetStringLen(phrase.content) > MAX_CONTENT, L"常用语内容过长，最大长度600个字"},
    };
    // Only the first failing check is reported. For example, an empty type and an empty title
    // bring only the type message.
    for (const auto& check : checks) {
        if (!check.fails) continue;
        Say(check.text);
        return true;
    }
    return false;
}

// A failed write keeps the boxes as they are; the database has logged why.
void CPharseSetDlg::AddPhrase() {
    const PersonalPhrase phrase = Edited();
    if (Refused(phrase)) return;
    // The duplicate test runs against m_phrases as last loaded.
    if (PhraseExists(phrase.type, phrase.name, phrase.content)) return Say(L"此常用语已经存在!");
    if (!PersonalPhrases::Add(phrase)) return;
    LoadPhrases();
    EmptyBoxes();
    Say(L"常用语新增成功");
}

// The checks of adding hold for a change too; saving a phrase unchanged
// says nothing.
void CPharseSetDlg::ModifyPhrase() {
    const PersonalPhrase* stored = SelectedPhrase(L"此常用语不存在");
    if (!stored) return;
    PersonalPhrase phrase = Edited();
    // The stored id is kept, so the change applies to the selected phrase.
    phrase.id = stored->id;
    if (phrase.type == stored->type && phrase.name == stored->name && phrase.content == stored->content) return;
    if (Refused(phrase)) return;
    // The unchanged case has already returned, so a match here is some other phrase.
    if (PhraseExists(phrase.type, phrase.name, phrase.content)) return Say(L"此常用语已经存在!");
    if (!PersonalPhrases::Change(phrase)) return;
    // stored points into m_phrases, which LoadPhrases replaces; it is not used after the reload.
    EmptyBoxes();
    LoadPhrases();
    Say(L"常用语修改成功");
}

void CPharseSetDlg::DeletePhrase() {
    const PersonalPhrase* stored = SelectedPhrase(L"请选择常用语");
    // This stops silently when a group is selected or the removal fails.
    if (!stored || !PersonalPhrases::Remove(stored->id)) return;
    EmptyBoxes();
    LoadPhrases();
    Say(L"常用语删除成功");
}

void CPharseSetDlg::EmptyBoxes() {
    m_cboType.SetWindowText(L"");
    m_editTitle.SetWindowText(L"");
    m_editContent.SetWindowText(L"");
}

void CPharseSetDlg::Say(const wchar_t* text, UINT flags) const { ShowSkinMessageBox(m_hWnd, text, kMessageCaption, flags, 0); }

// ------------------------------------------------------------------ input

BOOL CPharseSetDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case IDC_MINIMIZE: ShowWindow(SW_MINIMIZE); return TRUE;
        case IDC_QUIT: StartClosing(); return TRUE;
        case IDC_DELETE: DeletePhrase(); return TRUE;
        case IDC_MODIFY: ModifyPhrase(); return TRUE;
        case IDC_ADD: AddPhrase(); return TRUE;
        // Every other id, the close button's included, goes to ToolWindow.
        default: return ToolWindow::OnCommand(wParam, lParam);
    }
}

BOOL CPharseSetDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Selecting an item replaces whatever is in the boxes, so unsaved edits are lost when the
    // selection changes.
    if (header && header->idFrom == IDC_TREE && header->code == TVN_SELCHANGED)
        ShowSelected(reinterpret_cast<const NMTREEVIEW*>(lParam)->itemNew.hItem);
    return ToolWindow::OnNotify(wParam, lParam, result);
}

BOOL CPharseSetDlg::PreTranslateMessage(MSG* msg) {
    HandCursor::ShowOver(msg, {&m_tree});
    return ToolWindow::PreTranslateMessage(msg);
}

// Enter and Escape put the window away; it stays registered, and the next
// request shows it again.
void CPharseSetDlg::OnOK() { ShowWindow(SW_HIDE); }

void CPharseSetDlg::OnCancel() { ShowWindow(SW_HIDE); }
