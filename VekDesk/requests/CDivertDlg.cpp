/*
 * Builds the hand-over dialog from a template registered at start-up and lays its controls out
 * over the frame that OperatorPickerFrame paints. It fills the tree from CInfoMgr's group and user
 * lists. A click or double click on a tree item stores that item's user pointer in chosen_ and
 * shows the name in the target edit. OK posts the chosen user id and the tag to the owner's
 * handle, then destroys the window from a timer, and PostNcDestroy deletes the object.
 */
#include "requests/CDivertDlg.h"

#include "CInfoMgr.h"
#include "common/CaptionHitTest.h"
#include "common/CTextInfo.h"
#include "common/DialogButtons.h"
#include "common/LabelFit.h"
#include "common/OperatorPickerFrame.h"
#include "SystemMessageBox.h"

namespace {

// Delay before Cancel or Close destroys the window through TIMER_CLOSE.
constexpr UINT kDivertCloseMs = 20;
constexpr COLORREF kItemColour = 0xFFFFFF;
constexpr COLORREF kDivertLabelColour = 0x696766;
constexpr COLORREF kDivertButtonTextColour = 0x7D7E7C;
constexpr int kDivertTreeTop = 27;
// Matches the template's tree rectangle, whose bottom 180 minus top 27 gives 153.
constexpr int kTreeHeight = 153;

// Runs during static initialisation; the bool exists only so that Register is called before any
// dialog is created.
const bool registeredCDivertDlg = DialogTemplates::Register(DialogTemplate{
    CDivertDlg::IDD, CDivertDlg::WIDTH, CDivertDlg::HEIGHT, WS_POPUP, 0, L"对话转接",
    {
        {CDivertDlg::IDC_MINIMIZE, L"Button", {384, 8, 396, 19}, WS_VISIBLE | BS_PUSHBUTTON, L""},
        {CDivertDlg::IDC_MAXIMIZE, L"Button", {404, 8, 416, 19}, WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON, L""},
        {CDivertDlg::IDC_CLOSE, L"Button", {424, 8, 436, 19}, WS_VISIBLE | BS_PUSHBUTTON, L""},
        {CDivertDlg::IDC_TREE, L"SysTreeView32", {10, 27, 436, 180}, WS_VISIBLE | WS_BORDER | TVS_SHOWSELALWAYS, L""},
        {CDivertDlg::IDC_TARGET_LABEL, L"Static", {9, 204, 52, 216}, WS_VISIBLE | SS_NOPREFIX, L"转接到："},
        {CDivertDlg::IDC_TARGET, L"Edit", {60, 198, 438, 221}, WS_VISIBLE | WS_BORDER, L""},
        {CDivertDlg::IDC_NOTE_LABEL, L"Static", {9, 232, 129, 244}, WS_VISIBLE | SS_NOPREFIX, L"给坐席的转接备注"},
        {CDivertDlg::IDC_NOTE, L"Edit", {8, 251, 438, 340}, WS_VISIBLE | WS_BORDER | ES_MULTILINE, L""},
        {CDivertDlg::IDC_OK, L"Button", {144, 353, 215, 379}, WS_VISIBLE | BS_PUSHBUTTON, L"确定"},
        {CDivertDlg::IDC_CANCEL, L"Button", {236, 353, 307, 379}, WS_VISIBLE | BS_PUSHBUTTON, L"取消"},
    }});

}  // namespace

CDivertDlg::CDivertDlg(CWnd* owner, LPARAM tag)
    : CDialog(IDD, owner), owner_(owner ? owner->GetSafeHwnd() : nullptr), tag_(tag) {}

void CDivertDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TARGET, target_);
    DDX_Control(dx, IDC_NOTE, note_);
    DDX_Control(dx, IDC_TREE, tree_);
    DDX_Control(dx, IDC_MINIMIZE, minimize_);
    DDX_Control(dx, IDC_MAXIMIZE, maximize_);
    DDX_Control(dx, IDC_CLOSE, close_);
    DDX_Control(dx, IDC_OK, ok_);
    DDX_Control(dx, IDC_CANCEL, cancel_);
    DDX_Control(dx, IDC_TARGET_LABEL, targetLabel_);
    DDX_Control(dx, IDC_NOTE_LABEL, noteLabel_);
}

BOOL CDivertDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    OperatorPickerFrame::Init(*this, painter_, WIDTH, HEIGHT, L"对话转接");
    LayOut();
    FillTree();
    return TRUE;
}

void CDivertDlg::LayOut() {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    DialogButtons::LayCaptionButtons(w, minimize_, maximize_, close_);
    // With a client width of 444 the tree is 426 wide, reaching x 436 as in the template.
    tree_.MoveWindow(10, kDivertTreeTop, w - 18, kTreeHeight);
    targetLabel_.MoveWindow(9, 204, 43, 12);
    targetLabel_.SetTextColor(kDivertLabelColour);
    // Starts from a box 43 wide and widens it to fit the label's text.
    LabelFit::GrowToText(targetLabel_);
    target_.MoveWindow(60, 198, 378, 23);
    target_.SetBorderColor(OperatorPickerFrame::BORDER_COLOUR);
    noteLabel_.MoveWindow(9, 232, 120, 12);
    noteLabel_.SetTextColor(kDivertLabelColour);
    note_.MoveWindow(8, 251, 430, 89);
    note_.SetBorderColor(OperatorPickerFrame::BORDER_COLOUR);
    DialogButtons::LayOkCancel(h, kDivertButtonTextColour, ok_, cancel_);
}

// ------------------------------------------------------------- the tree

void CDivertDlg::FillTree() {
    const CInfoMgr& store = *CInfoMgr::Instance();
    if (!store.GetUserGroup()) {
        FillWithoutGroups();
    } else {
        // One set serves the whole fill, so a group reached from two parents, or through a loop,
        // shows only once.
        std::set<int> entered;
        for (const strCompanyGroupInfo* group = store.GetUserGroup(); group; group = group->next) {
            if (group->parentId == 0) InsertGroup(TVI_ROOT, *group, entered);
        }
    }
    // Scrolls back to the first root so the list opens at its top after all the expanding.
    if (const HTREEITEM first = tree_.GetRootItem()) tree_.EnsureVisible(first);
}

// The list holds online operators ahead of offline ones: it is read up to the
// first one offline.
void CDivertDlg::FillWithoutGroups() {
    const HTREEITEM root = tree_.InsertItem(CTextInfo::Instance()->Get(CTextInfo::UserList));
    for (strUserInfo* user = CInfoMgr::Instance()->GetUserList(); user && user->state != 0; user = user->next) {
        const HTREEITEM item = tree_.InsertItem(user->name.c_str(), root);
        // Each operator item carries a pointer into CInfoMgr's user list, which Choose reads back.
        tree_.SetItemData(item, reinterpret_cast<DWORD_PTR>(user));
    }
    tree_.Expand(root, TVE_EXPAND);
}

void CDivertDlg::InsertGroup(HTREEITEM parent, const strCompanyGroupInfo& group, std::set<int>& entered) {
    // insert gives false for a group id already in the set, and that ends the recursion on
    // repeats.
    if (!entered.insert(group.groupId).second) return;
    const CInfoMgr& store = *CInfoMgr::Instance();
    const HTREEITEM item = tree_.InsertItemEx(parent, group.name.c_str(), BITMAP_OPEN_GROUP, kItemColour);
    for (strUserInfo* user = store.GetUserList(); user; user = user->next) {
        // Offline operators are skipped here. Unlike the flat list, the whole user list is
        // scanned, so its order does not matter.
        if (user->groupId != group.groupId || user->state == 0) continue;
        const HTREEITEM member = tree_.InsertItemEx(item, user->name.c_str(), BITMAP_OPERATOR, kItemColour);
        tree_.SetItemData(member, reinterpret_cast<DWORD_PTR>(user));
    }
    for (const strCompanyGroupInfo* child = store.GetUserGroup(); child; child = child->next) {
        if (child->parentId == group.groupId) InsertGroup(item, *child, entered);
    }
    // Open once it holds everything, sub-groups too: a group whose colleagues all sit in
    // sub-groups would otherwise show its open picture over nothing.
    if (tree_.ItemHasChildren(item)) tree_.Expand(item, TVE_EXPAND);
}

// The tree toggles nothing on a double click itself: a group opens or closes
// here, with its picture, and an operator becomes the choice.
void CDivertDlg::OnTreeDoubleClick(CPoint point) {
    const HTREEITEM hit = tree_.HitTest(point);
    // A double click with nothing selected in the tree does nothing.
    if (!hit || !tree_.GetSelectedItem()) return;
    if (tree_.ItemHasChildren(hit)) {
        // The state is read before Expand so that the picture follows the new state: a closed
        // group that opens shows BITMAP_OPEN_GROUP.
        const bool wasExpanded = tree_.GetItemState(hit, TVIS_EXPANDED) != 0;
        tree_.Expand(hit, wasExpanded ? TVE_COLLAPSE : TVE_EXPAND);
        tree_.SetItemBitmap(hit, wasExpanded ? BITMAP_CLOSED_GROUP : BITMAP_OPEN_GROUP);
    }
    Choose(hit);
}

// One click chooses a colleague; opening and closing groups stays with the double click.
void CDivertDlg::OnTreeClick() {
    CPoint point;
    ::GetCursorPos(&point);
    tree_.ScreenToClient(&point);
    if (const HTREEITEM hit = tree_.HitTest(point)) Choose(hit);
}

void CDivertDlg::Choose(HTREEITEM item) {
    // An item whose data is 0 gives a null choice and empties the target edit.
    chosen_ = reinterpret_cast<strUserInfo*>(tree_.GetItemData(item));
    target_.SetWindowText(chosen_ ? chosen_->name.c_str() : L"");
}

BOOL CDivertDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
    if (header.idFrom == IDC_TREE && header.code == NM_CLICK) OnTreeClick();
    return CDialog::OnNotify(wParam, lParam, result);
}

// ------------------------------------------------------------- commands

void CDivertDlg::OnOk() {
    if (!ok_.IsWindowEnabled()) return;  // the choice went already
    if (!chosen_) {
        ::MessageBox(m_hWnd, L"请选择用户", L"系统提示信息", MB_OK);
        return;
    }
    ::PostMessage(owner_, WM_DIVERT_TARGET, static_cast<WPARAM>(chosen_->userId), tag_);
    ok_.EnableWindow(FALSE);
    // A 0 ms timer destroys the window after this command has returned, not inside it.
    SetTimer(TIMER_CLOSE, 0);
}

BOOL CDivertDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_OK: OnOk(); return TRUE;
    case IDC_CANCEL:
    // Cancel and the close button post nothing and close after kDivertCloseMs.
    case IDC_CLOSE: SetTimer(TIMER_CLOSE, kDivertCloseMs); return TRUE;
    case IDOK:
    case IDCANCEL:
    // Enter and Esc arrive as IDOK and IDCANCEL and are swallowed, so they neither end the dialog
    // nor post a choice. The minimize button does nothing either.
    case IDC_MINIMIZE: return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

LRESULT CDivertDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The tree's own double-click message carries the point, with x in wParam and y in lParam.
    case WM_TREE_DBLCLK: OnTreeDoubleClick(CPoint(static_cast<int>(wParam), static_cast<int>(lParam))); return 0;
    case WM_NCHITTEST:
        // Returning HTCAPTION over the drawn caption lets the borderless popup be dragged by it.
        if (CaptionHitTest::IsInCaption(*this, CPoint(lParam))) return HTCAPTION;
        break;
    default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDivertDlg::OnTimer(UINT_PTR id) {
    if (id != TIMER_CLOSE) return CDialog::OnTimer(id);
    KillTimer(TIMER_CLOSE);
    // DestroyWindow leads to PostNcDestroy, which deletes this, so nothing may follow it.
    DestroyWindow();
}

void CDivertDlg::OnPaint() { OperatorPickerFrame::Paint(*this, painter_); }
