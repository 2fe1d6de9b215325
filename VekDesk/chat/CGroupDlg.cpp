/*
 * Builds and runs the operator picker: the template registered at load supplies the controls, and
 * OnInitDialog lays them out and fills the tree. Operator items carry their strUserInfo pointer as
 * item data and group items carry none, so a click on a check box either goes to Choose for one
 * operator or runs through CheckDescendants. Choose tells the page at once and mirrors the set in
 * m_chosenNames, whose names fill the edit box. Finish hides the panel and passes the confirm flag
 * to the page.
 */
#include "chat/CGroupDlg.h"

#include <algorithm>

#include "chat/CChatDlg.h"
#include "CInfoMgr.h"
#include "common/CaptionHitTest.h"
#include "common/CTextInfo.h"
#include "common/DialogButtons.h"
#include "common/OperatorPickerFrame.h"
#include "DialogTemplate.h"
#include "WinApi.h"
#include "common/SkinColours.h"

namespace {

constexpr COLORREF kGroupLabelColour = 0x696766;

// Registered during static initialisation, so the template for this IDD exists before any
// CGroupDlg is created.
const bool registeredCGroupDlg = DialogTemplates::Register(DialogTemplate{
    CGroupDlg::IDD, CGroupDlg::WIDTH, CGroupDlg::HEIGHT, WS_POPUP, 0, L"多人对话设置",
    {
        {CGroupDlg::IDC_MINIMIZE, L"Button", {384, 8, 396, 19}, WS_VISIBLE | BS_PUSHBUTTON, L""},
        {CGroupDlg::IDC_MAXIMIZE, L"Button", {404, 8, 416, 19}, WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON, L""},
        {CGroupDlg::IDC_CLOSE, L"Button", {424, 8, 436, 19}, WS_VISIBLE | BS_PUSHBUTTON, L""},
        {CGroupDlg::IDC_TREE, L"SysTreeView32", {10, 27, 436, 180}, WS_VISIBLE | TVS_CHECKBOXES | TVS_SHOWSELALWAYS,
         L""},
        {CGroupDlg::IDC_LABEL, L"Static", {9, 203, 129, 215}, WS_VISIBLE | SS_NOPREFIX, L"群发到："},
        {CGroupDlg::IDC_CHOSEN, L"Edit", {60, 198, 438, 221}, WS_VISIBLE | WS_BORDER, L""},
        {CGroupDlg::IDC_OK, L"Button", {144, 234, 215, 260}, WS_VISIBLE | BS_PUSHBUTTON, L"确定"},
        {CGroupDlg::IDC_CANCEL, L"Button", {236, 234, 307, 260}, WS_VISIBLE | BS_PUSHBUTTON, L"取消"},
    }});

}  // namespace

void CGroupDlg::PostNcDestroy() { delete this; }

void CGroupDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_CHOSEN, m_editChosen);
    DDX_Control(dx, IDC_TREE, m_tree);
    DDX_Control(dx, IDC_OK, m_btnOk);
    DDX_Control(dx, IDC_CANCEL, m_btnCancel);
    DDX_Control(dx, IDC_MINIMIZE, m_btnMinimize);
    DDX_Control(dx, IDC_MAXIMIZE, m_btnMaximize);
    DDX_Control(dx, IDC_CLOSE, m_btnClose);
    DDX_Control(dx, IDC_LABEL, m_stcLabel);
}

BOOL CGroupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    OperatorPickerFrame::Init(*this, m_painter, WIDTH, HEIGHT, L"多人对话设置");
    LayOut();
    CenterWindow();
    // OnInitDialog always fills by groups; with no group list the tree stays empty until Reload
    // picks the flat list.
    FillByGroups();
    return TRUE;
}

void CGroupDlg::LayOut() {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    DialogButtons::LayCaptionButtons(w, m_btnMinimize, m_btnMaximize, m_btnClose);
    // The tree follows the client width: at the template's 444 pixels, w - 18 gives 426, the same
    // width the template has.
    m_tree.MoveWindow(10, 27, w - 18, 153);
    m_stcLabel.MoveWindow(9, 203, 120, 12);
    m_stcLabel.SetTextColor(kGroupLabelColour);
    m_editChosen.MoveWindow(60, 198, 378, 23);
    m_editChosen.SetBorderColor(OperatorPickerFrame::BORDER_COLOUR);
    DialogButtons::LayOkCancel(h, kButtonTextColour, m_btnOk, m_btnCancel);
}

// ------------------------------------------------------------- the tree

void CGroupDlg::Reload() {
    // The choice is cleared because the rebuilt items carry no checks; the page is not told of the
    // names dropped here.
    m_chosenNames.clear();
    m_editChosen.SetWindowText(L"");
    m_nAdded = 0;
    if (CInfoMgr::Instance()->GetUserGroup()) {
        FillByGroups();
    } else {
        FillFlat();
    }
    if (const HTREEITEM first = m_tree.GetRootItem()) m_tree.EnsureVisible(first);
}

void CGroupDlg::FillByGroups() {
    m_tree.DeleteAllItems();
    // Shared by the whole fill, so a group id reached twice, by a repeated entry or a parent loop,
    // is inserted only once.
    std::set<int> entered;
    for (const strCompanyGroupInfo* group = CInfoMgr::Instance()->GetUserGroup(); group; group = group->next) {
        // Only groups with parentId 0 start a branch; deeper groups are reached through
        // FillSubgroups from their parent.
        if (group->parentId != 0 || !entered.insert(group->groupId).second) continue;
        FillSubgroups(m_tree.InsertItem(group->name.c_str()), *group, entered);
    }
}

void CGroupDlg::FillSubgroups(HTREEITEM item, const strCompanyGroupInfo& group, std::set<int>& entered) {
    for (strUserInfo* user = CInfoMgr::Instance()->GetUserList(); user; user = user->next) {
        // Each level rescans the whole user list and then the whole group list.
        if (user->groupId != group.groupId || !IsListed(*user)) continue;
        InsertOperator(item, user);
        m_tree.Expand(item, TVE_EXPAND);
    }
    for (const strCompanyGroupInfo* child = CInfoMgr::Instance()->GetUserGroup(); child; child = child->next) {
        // insert fails for an id already entered, which stops a chain such as A under B under A.
        if (child->parentId != group.groupId || !entered.insert(child->groupId).second) continue;
        FillSubgroups(m_tree.InsertItem(child->name.c_str(), item), *child, entered);
        m_tree.Expand(item, TVE_EXPAND);
    }
}

void CGroupDlg::FillFlat() {
    m_tree.DeleteAllItems();
    // The root carries no item data, so a click on its box reaches CheckDescendants and checks
    // every listed operator.
    const HTREEITEM root = m_tree.InsertItem(CTextInfo::Instance()->Get(CTextInfo::UserList));
    for (strUserInfo* user = CInfoMgr::Instance()->GetUserList(); user; user = user->next) {
        if (IsListed(*user)) InsertOperator(root, user);
    }
    m_tree.Expand(root, TVE_EXPAND);
}

void CGroupDlg::InsertOperator(HTREEITEM parent, strUserInfo* user) {
    const HTREEITEM item = m_tree.InsertItem(user->name.c_str(), parent);
    // The item data points into the store's user list, so it is only good while that list is;
    // Reload rebuilds the tree from the list.
    m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(user));
}

bool CGroupDlg::IsListed(const strUserInfo& user) const {
    // An operator whose state is 0 is never listed.
    if (user.state == 0) return false;
    // Without a page or a peer every such operator is listed. A User peer leaves out that
    // colleague, a Group peer leaves out its memberIds, and any other kind leaves out nobody.
    const strPeerInfo* peer = m_pPage ? m_pPage->GetPeer() : nullptr;
    if (!peer) return true;
    if (peer->kind == PeerKind::User) return static_cast<const strUserInfo*>(peer)->userId != user.userId;
    if (peer->kind != PeerKind::Group) return true;
    const std::vector<std::int32_t>& members = static_cast<const strGroupInfo*>(peer)->memberIds;
    return std::find(members.begin(), members.end(), user.userId) == members.end();
}

// A click on a check box, before the box toggles: an operator's is told to the
// page; a group's checks or unchecks everyone under it.
void CGroupDlg::OnTreeClick() {
    // NM_CLICK gives no position, so the cursor is read and converted to tree coordinates to find
    // the item that was hit.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    m_tree.ScreenToClient(&cursor);
    UINT flags = 0;
    const HTREEITEM item = m_tree.HitTest(CPoint(cursor.x, cursor.y), &flags);
    if (!item) return;
    m_tree.SelectItem(item);
    // Only a click on the check box changes the choice; a click on the label only selects the
    // item.
    if (flags != TVHT_ONITEMSTATEICON) return;
    // The notice arrives before the tree toggles the box, so the new state is the opposite of the
    // current one: an unchecked box gives check = true.
    const bool check = !m_tree.GetCheck(item);
    // An item with children is a group: the tree toggles its own box, and each item under it gets
    // the new state.
    if (m_tree.ItemHasChildren(item)) return CheckDescendants(item, check);
    if (const auto* user = reinterpret_cast<const strUserInfo*>(m_tree.GetItemData(item))) Choose(*user, check);
}

void CGroupDlg::CheckDescendants(HTREEITEM item, bool check) {
    for (HTREEITEM child = m_tree.GetChildItem(item); child; child = m_tree.GetNextSiblingItem(child)) {
        m_tree.SetCheck(child, check);
        // Group items in between hold no data and are only checked. Each operator below sends the
        // page its own WM_GROUP_MEMBER, even one already in that state; emplace then leaves the
        // map as it was.
        if (const auto* user = reinterpret_cast<const strUserInfo*>(m_tree.GetItemData(child))) Choose(*user, check);
        CheckDescendants(child, check);
    }
}

void CGroupDlg::Choose(const strUserInfo& user, bool chosen) {
    // SendMessage runs the page's handler before it returns, so the page's member rows change
    // before the names shown here.
    if (m_pPage) m_pPage->SendMessage(WM_GROUP_MEMBER, static_cast<WPARAM>(user.userId), chosen ? 1 : 0);
    m_nAdded = chosen ? 1 : 0;
    if (chosen) {
        m_chosenNames.emplace(user.userId, CString(user.name.c_str()));
    } else {
        m_chosenNames.erase(user.userId);
    }
    ShowChosenNames();
}

void CGroupDlg::ShowChosenNames() {
    CString names;
    // The map is keyed by user id, so names appear in id order, not click order: choosing ids 7
    // and then 3 shows 3's name first, each name followed by ';'.
    for (const auto& [userId, name] : m_chosenNames) names += name + L";";
    m_editChosen.SetWindowText(names);
}

// ------------------------------------------------------------- commands

// OK hands the chosen set to the page; anything else that closes the panel
// takes nothing, so the page keeps the members it had.
void CGroupDlg::Finish(bool confirm) {
    // The panel is hidden, not destroyed, so its checks are still there the next time the page
    // shows it.
    ShowWindow(SW_HIDE);
    if (m_pPage) m_pPage->SetGroupMembers(confirm);
}

BOOL CGroupDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_OK: Finish(true); return TRUE;
    case IDC_CANCEL:
    case IDC_CLOSE:
    // IDOK and IDCANCEL from Enter and Escape count as Cancel, so the keyboard alone never
    // confirms a choice.
    case IDOK:
    case IDCANCEL: Finish(false); return TRUE;
    case IDC_MINIMIZE: ShowWindow(SW_MINIMIZE); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

BOOL CGroupDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
    if (header.idFrom != IDC_TREE || header.code != NM_CLICK) return CDialog::OnNotify(wParam, lParam, result);
    OnTreeClick();
    return TRUE;
}

BOOL CGroupDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_MOUSEMOVE && msg->hwnd == m_tree.m_hWnd) ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CGroupDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Timer messages are swallowed here and never reach the base window procedure.
    case WM_TIMER: return 0;
    case WM_NCHITTEST:
        // A press inside the drawn caption counts as the caption, so the popup, which has no
        // frame, can be dragged.
        if (CaptionHitTest::IsInCaption(*this, CPoint(lParam))) return HTCAPTION;
        break;
    default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CGroupDlg::OnPaint() { OperatorPickerFrame::Paint(*this, m_painter); }
