/*
 * Lets the user pick recipients in a tree and sends a bulletin to them. The tree is built from
 * CInfoMgr: a single root holding the user and every colleague when there are no groups, otherwise
 * the group hierarchy with each colleague under their group. Clicks on check boxes run CheckBranch
 * over the clicked branch, which keeps m_recipients, keyed by user id, in step with the tree;
 * ShowRecipients then writes those names into the read-only edit. PublishBulletin checks the text
 * and recipients, builds the payload and sends it through the owning list. Close tells the owner
 * before destroying the window, and PostNcDestroy then deletes the object.
 */
#include "bulletins/CNewBulletinDlg.h"

#include <set>
#include <utility>

#include "bulletins/BulletinPayload.h"
#include "bulletins/CBulletinDlg.h"
#include "CBrush.h"
#include "CDC.h"
#include "CInfoMgr.h"
#include "common/CaptionHitTest.h"
#include "common/CTextInfo.h"
#include "common/DialogButtons.h"
#include "common/ShowSkinMessageBox.h"
#include "CPaintDC.h"
#include "CUtility.h"
#include "common/TemplateControls.h"
#include "MsgCodes.h"
#include "WinApi.h"

namespace {

using T = TemplateControls;

constexpr int kNewBulletinWidth = 444;
constexpr int kNewBulletinHeight = 389;
constexpr COLORREF kNewBulletinBorderColour = 0xB8AEA7;
constexpr COLORREF kNewBulletinLabelColour = 0x696766;
constexpr COLORREF kNewBulletinLineColour = 0xEAE5E6;
// Shown when BulletinPayload::Build returns no payload for the chosen recipients.
const wchar_t* const kTooManyRecipients = L"发送对象过多，请减少发送对象后再发布！";

const bool registeredCNewBulletinDlg = DialogTemplates::Register(DialogTemplate{
    CNewBulletinDlg::IDD, kNewBulletinWidth, kNewBulletinHeight, WS_POPUP | DS_CENTER, 0, L"发布公告",
    {
        T::Control(CNewBulletinDlg::IDC_MINIMIZE, L"Button", T::At(kNewBulletinWidth - 60, 8, 12, 11), BS_PUSHBUTTON),
        T::Control(CNewBulletinDlg::IDC_MAXIMIZE, L"Button", T::At(kNewBulletinWidth - 40, 8, 12, 11), BS_PUSHBUTTON | WS_DISABLED),
        T::Control(CNewBulletinDlg::IDC_CLOSE, L"Button", T::At(kNewBulletinWidth - 20, 8, 12, 11), BS_PUSHBUTTON),
        T::Control(CNewBulletinDlg::IDC_TREE, L"SysTreeView32", T::At(10, 27, kNewBulletinWidth - 16, 153),
                TVS_CHECKBOXES | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS),
        T::Control(CNewBulletinDlg::IDC_SEND_TO_LABEL, L"Static", T::At(9, 204, 50, 14), SS_LEFT, L"发送到："),
        T::Control(CNewBulletinDlg::IDC_RECIPIENTS, L"Edit", T::At(60, 198, 378, 23), ES_AUTOHSCROLL | WS_DISABLED),
        T::Control(CNewBulletinDlg::IDC_CONTENT_LABEL, L"Static", T::At(9, 232, 80, 14), SS_LEFT, L"发送内容"),
        T::Control(CNewBulletinDlg::IDC_CONTENT, L"Edit", T::At(8, 251, 430, 89),
                ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP),
        T::Control(CNewBulletinDlg::IDC_PUBLISH, L"Button", T::At(144, kNewBulletinHeight - 36, 71, 26), BS_PUSHBUTTON, L"发布"),
        T::Control(CNewBulletinDlg::IDC_CANCEL, L"Button", T::At(236, kNewBulletinHeight - 36, 71, 26), BS_PUSHBUTTON, L"取消"),
    }});

}  // namespace

// The owner must outlive this dialog: publishing sends through it and closing calls back into it.
CNewBulletinDlg::CNewBulletinDlg(CBulletinDlg* owner) : CDialog(IDD, nullptr), m_pOwner(owner) {}

void CNewBulletinDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    const std::pair<int, CWnd*> controls[] = {
        {IDC_RECIPIENTS, &m_editRecipients}, {IDC_CONTENT, &m_editContent},   {IDC_TREE, &m_tree},
        {IDC_PUBLISH, &m_btnPublish},        {IDC_CANCEL, &m_btnCancel},      {IDC_MINIMIZE, &m_btnMinimize},
        {IDC_MAXIMIZE, &m_btnMaximize},      {IDC_CLOSE, &m_btnClose},        {IDC_SEND_TO_LABEL, &m_stcSendTo},
        {IDC_CONTENT_LABEL, &m_stcContent},
    };
    for (const auto& [id, control] : controls) DDX_Control(dx, id, *control);
}

BOOL CNewBulletinDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(L"发布公告");
    SetWindowPos(nullptr, 0, 0, kNewBulletinWidth, kNewBulletinHeight, SWP_NOMOVE | SWP_NOZORDER);
    // Sets the skin painter up before OnPaint first uses it.
    m_paint.SetDlgMode(this);
    m_paint.SetFrameBitmap(L"Skin\\Default\\BK_Window.bmp");
    SkinControls();
    // Filled last, after the controls are skinned, so items are added to the finished tree.
    LoadRecipientTree();
    return TRUE;
}

void CNewBulletinDlg::SkinControls() {
    for (CWnd* child : GetChildren()) child->SetFont(&CInfoMgr::Instance()->Font);
    DialogButtons::LayCaptionButtons(kNewBulletinWidth, m_btnMinimize, m_btnMaximize, m_btnClose);
    DialogButtons::LayOkCancel(kNewBulletinHeight, RGB(0, 0, 0), m_btnPublish, m_btnCancel);
    m_editRecipients.SetBorderColor(kNewBulletinBorderColour);
    m_editContent.SetBorderColor(kNewBulletinBorderColour);
    m_stcSendTo.SetTextColor(kNewBulletinLabelColour);
    m_stcContent.SetTextColor(kNewBulletinLabelColour);
}

void CNewBulletinDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    m_paint.DrawWindowBitmap(&dc, client);
    m_paint.DrawTitleText(&dc, this);
    // One-pixel separator under the caption, across the full client width.
    dc.FillSolidRect(1, 25, client.Width() - 2, 1, kNewBulletinLineColour);
    CBrush frame(kNewBulletinBorderColour);
    // Frame just around the recipient tree.
    const CRect around(CPoint(8, 25), CSize(client.Width() - 14, 157));
    dc.FrameRect(&around, &frame);
}

LRESULT CNewBulletinDlg::OnNcHitTest(CPoint point) {
    // Lets the dialog be dragged by its caption area although it has no system title bar.
    return CaptionHitTest::IsInCaption(*this, point) ? HTCAPTION : CDialog::OnNcHitTest(point);
}

// ------------------------------------------------------------ the tree

// A group shows once, however the server nests its groups; one that is its
// own ancestor is never reached.
void CNewBulletinDlg::LoadRecipientTree() {
    CInfoMgr& store = *CInfoMgr::Instance();
    m_tree.DeleteAllItems();
    // Without groups, every colleague goes under one root node with the user first.
    if (!store.GetUserGroup()) {
        const HTREEITEM root = m_tree.InsertItem(CTextInfo::Instance()->Get(CTextInfo::UserList).GetString());
        InsertColleague(root, store.GetMyInfo());
        for (strUserInfo* colleague = store.GetUserList(); colleague; colleague = colleague->next)
            InsertColleague(root, colleague);
        m_tree.Expand(root, TVE_EXPAND);
    } else {
        // Marks groups already inserted; only groups with parentId 0 start a branch.
        std::map<std::int32_t, bool> placed;
        for (const strCompanyGroupInfo* group = store.GetUserGroup(); group; group = group->next)
            if (group->parentId == 0 && !placed[group->groupId]) AddGroup(TVI_ROOT, *group, placed);
    }
    if (const HTREEITEM top = m_tree.GetRootItem()) m_tree.EnsureVisible(top);
}

void CNewBulletinDlg::AddGroup(HTREEITEM parent, const strCompanyGroupInfo& group, std::map<std::int32_t, bool>& placed) {
    // Marked before recursing, so a child that names an inserted group as its parent is not
    // inserted again.
    placed[group.groupId] = true;
    CInfoMgr& store = *CInfoMgr::Instance();
    const HTREEITEM item = m_tree.InsertItem(group.name.c_str(), parent);
    // The user is listed first in their own group.
    if (strUserInfo* me = store.GetMyInfo(); me && me->groupId == group.groupId) InsertColleague(item, me);
    for (strUserInfo* colleague = store.GetUserList(); colleague; colleague = colleague->next)
        if (colleague->groupId == group.groupId) InsertColleague(item, colleague);
    // Each level scans every group for its children, e.g. A(1, parent 0) → B(2, parent 1) → C(3,
    // parent 2) nests as A > B > C.
    for (const strCompanyGroupInfo* child = store.GetUserGroup(); child; child = child->next)
        if (child->parentId == group.groupId && !placed[child->groupId]) AddGroup(item, *child, placed);
    m_tree.Expand(item, TVE_EXPAND);
}

void CNewBulletinDlg::InsertColleague(HTREEITEM parent, strUserInfo* colleague) {
    if (!colleague) return;
    const HTREEITEM item = m_tree.InsertItem(colleague->name.c_str(), parent);
    // Colleague items carry their user record; group items keep item data 0, which CheckBranch
    // uses to tell the two apart.
    m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(colleague));
}

void CNewBulletinDlg::CheckBranch(HTREEITEM item, bool checked, bool itself) {
    if (itself) m_tree.SetCheck(item, checked);
    // Only colleague items change the map; groups only pass the state down.
    if (const auto* colleague = reinterpret_cast<const strUserInfo*>(m_tree.GetItemData(item))) {
        if (checked) {
            // Keyed by user id, so a colleague appearing twice in the tree is listed once, and
            // unchecking either item removes that one entry.
            m_recipients[colleague->userId] = colleague->name;
        } else {
            m_recipients.erase(colleague->userId);
        }
    }
    // Depth-first over the whole branch; children always get their own box set.
    for (HTREEITEM child = m_tree.GetChildItem(item); child; child = m_tree.GetNextSiblingItem(child))
        CheckBranch(child, checked, true);
}

// The tree toggles the clicked box itself once this returns.
void CNewBulletinDlg::OnTreeCheck() {
    CPoint point;
    ::GetCursorPos(&point);
    m_tree.ScreenToClient(&point);
    UINT flags = 0;
    const HTREEITEM item = m_tree.HitTest(point, &flags);
    // Only clicks exactly on the check box count; a click on the label does nothing.
    if (!item || flags != TVHT_ONITEMSTATEICON) return;
    m_tree.SelectItem(item);
    // The tree has not toggled yet, so the new state is the opposite of the current check; itself
    // is false to leave the clicked box to the tree.
    CheckBranch(item, !m_tree.GetCheck(item), false);
    ShowRecipients();
}

HTREEITEM CNewBulletinDlg::FindGroup(HTREEITEM first, const std::wstring& name) const {
    for (HTREEITEM item = first; item; item = m_tree.GetNextSiblingItem(item)) {
        // Only items with children are treated as groups, so colleagues and empty groups never
        // match.
        if (!m_tree.ItemHasChildren(item)) continue;
        if (m_tree.GetItemText(item) == CString(name.c_str())) return item;
        // Searches depth-first and returns the first match in tree order.
        if (const HTREEITEM found = FindGroup(m_tree.GetChildItem(item), name)) return found;
    }
    return nullptr;
}

void CNewBulletinDlg::PreselectRecipient(const std::wstring& name) {
    if (const HTREEITEM group = FindGroup(m_tree.GetRootItem(), name)) {
        m_tree.SelectItem(group);
        CheckBranch(group, true, true);
        m_tree.EnsureVisible(m_tree.GetRootItem());
    }
    // Runs even when no group matched, so the edit always reflects the map.
    ShowRecipients();
}

void CNewBulletinDlg::ShowRecipients() {
    std::wstring names;
    // Names come in user-id order, each followed by ';', e.g. {7: Li, 3: Wang} shows "Wang;Li;".
    for (const auto& [id, name] : m_recipients) names += name + L";";
    m_editRecipients.SetWindowText(names.c_str());
}

// ------------------------------------------------------------ publishing

void CNewBulletinDlg::PublishBulletin() {
    CString text;
    m_editContent.GetWindowText(text);
    // Trimmed first, so text of only spaces counts as empty.
    const std::wstring content = text.Trim().str();
    CTextInfo& texts = *CTextInfo::Instance();
    CUtility& utility = *CUtility::Instance();
    // Checked in this order: empty text, then length, then recipients; the first failure warns and
    // stops.
    if (content.empty()) return Warn(texts.Get(CTextInfo::MT0065));
    // MAX_TEXT is compared with GetStringLen of the trimmed text.
    if (utility.GetStringLen(content) > MAX_TEXT) return Warn(texts.Get(CTextInfo::MT0066));
    if (m_recipients.empty()) return Warn(texts.Get(CTextInfo::MT0067));
    std::set<std::int32_t> ids;
    for (const auto& [id, name] : m_recipients) ids.insert(id);
    // The content is converted with WToC before Build; an empty result means the recipients do not
    // fit.
    const std::optional<std::string> payload = BulletinPayload::Build(utility.WToC(content), ids);
    if (!payload) return Warn(kTooManyRecipients);
    // The text is cleared only when the send succeeds; recipients stay checked for a further
    // bulletin.
    if (m_pOwner->Send(MSG_BULLETIN, payload->data(), static_cast<short>(payload->size())))
        m_editContent.SetWindowText(L"");
}

void CNewBulletinDlg::Warn(const CString& text) { ShowSkinMessageBox(m_hWnd, text, kMessageCaption, MB_ICONWARNING, 0); }

// ------------------------------------------------------------ input

void CNewBulletinDlg::Close() {
    // The owner is told first so it drops its pointer and re-enables itself before this window,
    // and the object, go away.
    m_pOwner->OnPublishingClosed();
    DestroyWindow();
}

BOOL CNewBulletinDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case IDC_PUBLISH: PublishBulletin(); return TRUE;
        case IDC_CANCEL:
        case IDC_CLOSE: Close(); return TRUE;
        // Swallowed so Enter and Esc do not end the dialog; the minimize button does nothing here.
        case IDOK:
        case IDCANCEL:
        case IDC_MINIMIZE: return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}

BOOL CNewBulletinDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Tree clicks are acted on, then still passed to the base.
    if (header && header->idFrom == IDC_TREE && header->code == NM_CLICK) OnTreeCheck();
    return CDialog::OnNotify(wParam, lParam, result);
}
