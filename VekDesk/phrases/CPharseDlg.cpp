/*
 * Runs the phrase picker panel. It starts with the personal tree shown and filled from
 * PersonalPhrases, and the two tab radio buttons swap the visible tree and reload it. Search
 * filters whichever tree is visible, and a double click on a phrase under a group sends its
 * content to the parent as WM_INSERT_PHRASE. The panel joins the message bus in its constructor
 * and leaves it in its destructor; logon and reload messages refill the personal tree. Public
 * items carry pointers to the store's records, and personal items carry row indexes into
 * m_personal, so m_personal and the personal tree are always replaced together.
 */
#include "phrases/CPharseDlg.h"

#include <algorithm>
#include <cwctype>

#include "CInfoMgr.h"
#include "CMsgProc.h"
#include "common/HandCursor.h"
#include "common/ShowSkinMessageBox.h"
#include "common/TemplateControls.h"
#include "CPaintDC.h"
#include "CUtility.h"
#include "DialogTemplate.h"
#include "main/VekDeskMessages.h"
#include "phrases/PhraseTree.h"

namespace {

constexpr COLORREF kSearchBorderColour = 0xBBBBBB;
// 100 pixels wide from 75 before the right edge, the settings button would
// run past the panel and centre its text on the edge; it ends inside.
constexpr int kSettingsRightMargin = 5;
const wchar_t* const kNothingFound = L"对不起,没有相关的常用语！";
const wchar_t* const kPublicRoot = L"通用常用语";
const wchar_t* const kPublicFoundRoot = L"公共常用语";

// Both trees share this style; only the personal one adds WS_VISIBLE, matching the personal tab
// that is checked at start.
constexpr DWORD kTreeStyle = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;

using T = TemplateControls;

// Every control is unplaced here. LayOut positions them from the panel size, except the public
// tab, which OnInitDialog places once.
const bool registeredCPharseDlg = DialogTemplates::Register(DialogTemplate{
    CPharseDlg::IDD, 279, 333, WS_CHILD, 0, L"",
    {
        T::Unplaced(CPharseDlg::IDC_SETTINGS, L"Button", WS_VISIBLE | BS_PUSHBUTTON, L"常用语设置"),
        T::Unplaced(CPharseDlg::IDC_PUBLIC_TAB, L"Button", WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP, L"通用常用语"),
        T::Unplaced(CPharseDlg::IDC_PERSONAL_TAB, L"Button", WS_VISIBLE | BS_AUTORADIOBUTTON, L"自定义常用语"),
        T::Unplaced(CPharseDlg::IDC_SEARCH, L"Button", WS_VISIBLE | BS_PUSHBUTTON),
        T::Unplaced(CPharseDlg::IDC_SEARCH_TEXT, L"Edit", WS_VISIBLE | ES_AUTOHSCROLL | WS_TABSTOP),
        T::Unplaced(CPharseDlg::IDC_PUBLIC_TREE, L"SysTreeView32", kTreeStyle),
        T::Unplaced(CPharseDlg::IDC_PERSONAL_TREE, L"SysTreeView32", WS_VISIBLE | kTreeStyle),
    }});

std::wstring Lower(std::wstring text) {
    // Each character is lowered on its own through towlower, under the current C locale.
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

}  // namespace

CPharseDlg::CPharseDlg(CWnd* parent) : CDialog(IDD, parent) {
    m_captionFont.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"宋体");
    // Joining the bus here and leaving it in the destructor keeps the bus from holding the panel
    // after it is gone.
    CMsgProc::Instance()->PushMsgThis(this);
}

CPharseDlg::~CPharseDlg() { CMsgProc::Instance()->EraseMsgThis(this); }

void CPharseDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    const std::pair<int, CWnd*> controls[] = {
        {IDC_SETTINGS, &m_btnSettings},       {IDC_PUBLIC_TAB, &m_btnPublic},      {IDC_PERSONAL_TAB, &m_btnPersonal},
        {IDC_SEARCH, &m_btnSearch},           {IDC_SEARCH_TEXT, &m_editSearch},    {IDC_PUBLIC_TREE, &m_treePublic},
        {IDC_PERSONAL_TREE, &m_treePersonal},
    };
    // Each id is bound to its member, so the skinned classes subclass the template's controls.
    for (const auto& [id, control] : controls) DDX_Control(dx, id, *control);
}

BOOL CPharseDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_paint.SetFrameBitmap(L"Skin\\Default\\PharseBk.bmp");
    m_btnSettings.SetSkin(L"butSet");
    m_btnPublic.SetSkin(L"butPharse");
    m_btnPersonal.SetSkin(L"butPharse");
    m_btnSearch.SetSkin(L"butFind");
    for (CDefaultButton* button : {&m_btnSettings, &m_btnPublic, &m_btnPersonal, &m_btnSearch})
        button->SetCursor(LoadCursor(nullptr, IDC_HAND));
    m_editSearch.SetBorderColor(kSearchBorderColour);
    PhraseTree::MakeImages(m_images);
    m_treePublic.SetImageList(&m_images, TVSIL_NORMAL);
    m_treePersonal.SetImageList(&m_images, TVSIL_NORMAL);
    // The public tab is fixed at x 8 to 102, and LayOut starts the personal tab at x 102, so the
    // two sit edge to edge.
    m_btnPublic.MoveWindow(8, 27, 94, 25);
    // This start state matches the template, where only the personal tree is visible.
    m_btnPersonal.SetCheck(BST_CHECKED);
    m_treePublic.ShowWindow(SW_HIDE);
    // A picker made after the logon (the tabbed form taking over from the
    // classic one) hears no logon on the bus and may hear no reload.
    LoadPersonalPhrases();
    return TRUE;
}

// ------------------------------------------------------------------ the bus

bool CPharseDlg::OnReadWindowMsg(UINT message, WPARAM, LPARAM) {
    // Any other message returns false and is left untaken.
    if (message != WM_LOGON_DONE && message != WM_PHRASE_RELOAD) return false;
    LoadPersonalPhrases();
    return true;
}

// ------------------------------------------------------------------ the trees

void CPharseDlg::LoadPublicPhrases() {
    // The tree is cleared before the store is read, so an empty store leaves an empty tree rather
    // than stale items.
    m_treePublic.DeleteAllItems();
    const strPublicPhraseInfo* phrase = CInfoMgr::Instance()->GetPublicPharse();
    if (!phrase) return;
    const HTREEITEM root = m_treePublic.InsertItem(kPublicRoot, PhraseTree::IMAGE_GROUP, PhraseTree::IMAGE_GROUP);
    for (; phrase; phrase = phrase->next) {
        const HTREEITEM item =
            m_treePublic.InsertItem(phrase->title.c_str(), PhraseTree::IMAGE_PHRASE, PhraseTree::IMAGE_PHRASE, root);
        // The record's address becomes the item data; InsertChosen casts it back to read the
        // content.
        m_treePublic.SetItemData(item, reinterpret_cast<DWORD_PTR>(phrase));
    }
    m_treePublic.Expand(root, TVE_EXPAND);
}

void CPharseDlg::LoadPersonalPhrases() { FillPersonal(PersonalPhrases::All()); }

void CPharseDlg::FillPersonal(std::vector<PersonalPhrase> phrases) {
    m_treePersonal.DeleteAllItems();
    // m_personal is replaced before Fill, so each row index given as item data points into the
    // list just shown. For example, the third phrase gets data 2.
    m_personal = std::move(phrases);
    PhraseTree::Fill(m_treePersonal, m_personal, [](std::size_t row) { return static_cast<DWORD_PTR>(row); });
}

void CPharseDlg::ShowTree(bool showPublic) {
    m_treePublic.ShowWindow(showPublic ? SW_SHOW : SW_HIDE);
    // Each switch reloads the tree it shows, so the results of an earlier search are dropped when
    // the tab changes.
    m_treePersonal.ShowWindow(showPublic ? SW_HIDE : SW_SHOW);
    if (showPublic) {
        LoadPublicPhrases();
    } else {
        LoadPersonalPhrases();
    }
}

// ------------------------------------------------------------------ search

std::wstring CPharseDlg::SpellingOf(const std::wstring& text) { return Lower(CUtility::Instance()->ChineseToSpell1(text)); }

void CPharseDlg::SearchPhrases() {
    CString text;
    m_editSearch.GetWindowText(text);
    // The test runs before trimming: an empty box warns, restores the full public tree even while
    // the personal one is shown, and returns. A box holding only spaces goes on to search with an
    // empty key, and every public title contains an empty key.
    if (text.IsEmpty()) {
        NothingFound();
        LoadPublicPhrases();
        m_editSearch.SetWindowText(L"");
        return;
    }
    const std::wstring trimmed = text.Trim().str();
    if (m_treePublic.IsWindowVisible()) {
        // The public search compares lowercased spellings on both sides, so a typed spelling in
        // any case matches a Chinese title.
        SearchPublic(SpellingOf(trimmed));
    } else {
        SearchPersonal(trimmed);
    }
}

void CPharseDlg::SearchPublic(const std::wstring& key) {
    m_treePublic.DeleteAllItems();
    // The root is always inserted, so a search with no match leaves a lone result root and shows
    // no warning.
    const HTREEITEM root = m_treePublic.InsertItem(kPublicFoundRoot, PhraseTree::IMAGE_GROUP, PhraseTree::IMAGE_GROUP);
    for (const strPublicPhraseInfo* phrase = CInfoMgr::Instance()->GetPublicPharse(); phrase; phrase = phrase->next) {
        if (SpellingOf(phrase->title).find(key) == std::wstring::npos) continue;
        const HTREEITEM item =
            m_treePublic.InsertItem(phrase->title.c_str(), PhraseTree::IMAGE_PHRASE, PhraseTree::IMAGE_PHRASE, root);
        m_treePublic.SetItemData(item, reinterpret_cast<DWORD_PTR>(phrase));
    }
    m_treePublic.Expand(root, TVE_EXPAND);
    // The box is cleared after every public search.
    m_editSearch.SetWindowText(L"");
}

void CPharseDlg::SearchPersonal(const std::wstring& text) {
    m_treePersonal.DeleteAllItems();
    std::optional<std::vector<PersonalPhrase>> found = PersonalPhrases::Containing(text);
    // A missing result and an empty one are treated alike: m_personal is cleared along with the
    // tree, so no stale row can be chosen, and the search text stays in the box.
    if (!found || found->empty()) {
        m_personal.clear();
        return NothingFound();
    }
    FillPersonal(std::move(*found));
    m_editSearch.SetWindowText(L"");
}

void CPharseDlg::NothingFound() const { ShowSkinMessageBox(m_hWnd, kNothingFound, kMessageCaption, MB_ICONWARNING, 0); }

// ------------------------------------------------------------------ input

// The public tree's items carry their store record, which lives as long as
// the client; the personal ones their row in what the tree shows.
void CPharseDlg::InsertChosen(const CTreeCtrl& tree) {
    const HTREEITEM item = tree.GetSelectedItem();
    // Group items are skipped, and so are root items; only a leaf under a group inserts anything.
    if (!item || tree.ItemHasChildren(item)) return;
    CString content;
    if (&tree == &m_treePublic) {
        if (!tree.GetParentItem(item)) return;
        content = reinterpret_cast<const strPublicPhraseInfo*>(tree.GetItemData(item))->content.c_str();
    } else {
        const std::size_t row = tree.GetItemData(item);
        // The row is checked against m_personal as well, because a failed search empties that
        // list.
        if (!tree.GetParentItem(item) || row >= m_personal.size()) return;
        content = m_personal[row].content.c_str();
    }
    // SendMessage returns only after the parent has handled the message, so the address of the
    // local content stays valid while the parent uses it.
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_INSERT_PHRASE, reinterpret_cast<WPARAM>(&content));
}

BOOL CPharseDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case IDC_PUBLIC_TAB: ShowTree(true); return TRUE;
        case IDC_PERSONAL_TAB: ShowTree(false); return TRUE;
        case IDC_SEARCH: SearchPhrases(); return TRUE;
        // The request goes out on the bus, where the phrase settings window waits for
        // WM_OPEN_PHRASE_SET.
        case IDC_SETTINGS: SendWindowMsg(WM_OPEN_PHRASE_SET, 0, 0); return TRUE;
        case IDOK:
        // Swallowing Enter and Escape keeps the panel from closing itself like a dialog.
        case IDCANCEL: return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}

BOOL CPharseDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->code == NM_DBLCLK) {
        if (header->idFrom == IDC_PUBLIC_TREE) InsertChosen(m_treePublic);
        if (header->idFrom == IDC_PERSONAL_TREE) InsertChosen(m_treePersonal);
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

// Enter searches from the search box and does nothing elsewhere.
BOOL CPharseDlg::PreTranslateMessage(MSG* msg) {
    // The hand cursor is checked on every message before the Enter test.
    HandCursor::ShowOver(msg, {&m_treePublic, &m_treePersonal});
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN) return CDialog::PreTranslateMessage(msg);
    // Enter in the search box becomes a click on the search button. Enter anywhere else is eaten,
    // because TRUE is returned without passing it on.
    if (msg->hwnd == m_editSearch.GetSafeHwnd()) SendMessage(WM_COMMAND, IDC_SEARCH);
    return TRUE;
}

// ------------------------------------------------------------------ look

void CPharseDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    if (IsWindowVisible()) LayOut(cx, cy);
}

// The area sizes the panel before its tab is first shown, and a hidden
// panel skips the layout on its size: it catches up when it appears.
void CPharseDlg::OnShowWindow(BOOL show, UINT status) {
    CDialog::OnShowWindow(show, status);
    if (!show) return;
    CRect client;
    GetClientRect(&client);
    LayOut(client.Width(), client.Height());
}

void CPharseDlg::LayOut(int cx, int cy) {
    // OnSize can arrive before DoDataExchange has bound the controls; the tree's handle shows
    // whether they exist yet.
    if (!m_treePublic.GetSafeHwnd()) return;
    // Worked example for a panel of 279 x 333: the search box lands at (10, 304), 224 x 18, and
    // the search button at (237, 303). Both trees get (10, 55), 259 x 243, and the settings button
    // gets (204, 5), 70 x 11.
    const struct {
        CWnd& control;
        CRect place;
    } layout[] = {
        {m_editSearch, CRect(CPoint(10, cy - 29), CSize(cx - 55, 18))},
        {m_btnSearch, CRect(CPoint(cx - 42, cy - 30), CSize(32, 21))},
        {m_btnPersonal, CRect(CPoint(102, 27), CSize(cx - 108, 25))},
        {m_btnSettings, CRect(CPoint(cx - 75, 5), CSize(75 - kSettingsRightMargin, 11))},
        {m_treePublic, CRect(CPoint(10, 55), CSize(cx - 20, cy - 90))},
        {m_treePersonal, CRect(CPoint(10, 55), CSize(cx - 20, cy - 90))},
    };
    for (const auto& [control, place] : layout) {
        control.MoveWindow(&place);
        // Each control is invalidated so it repaints in its new place.
        control.Invalidate();
    }
}

void CPharseDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    m_paint.DrawWindowBitmap(&dc, client);
    m_paint.DrawTitleText(&dc, this);
    // The caption is drawn in the 12-pixel font made in the constructor, and the DC's previous
    // font is put back afterwards.
    CFont* before = dc.SelectObject(&m_captionFont);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    CRect caption(5, 5, 100, 20);
    dc.DrawText(L"常用语", &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(before);
}
