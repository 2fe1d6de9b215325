// CChatDlg: multi-person conversations: picking members in the group panel,
// turning a colleague's page into a group page, members who leave, and the
// member rows.
#include <algorithm>

#include "CFrameReader.h"
#include "chat/CChatDlg.h"
#include "chat/CGroupDlg.h"
#include "CInfoMgr.h"
#include "common/CTextInfo.h"
#include "main/VekDeskMessages.h"

namespace {

constexpr int kVideoPanelWidth = 336;
constexpr int kMembersTabIndex = 4;

}  // namespace

// Only a colleague's or a group page can start this; a refusal goes into the display as a message.
// The panel is reloaded before it shows. On a colleague's page whose member list is not visible,
// the colleague is put in the rows first so the new group starts with him; AddMemberRow skips an
// id already in the rows, so opening the panel again adds him only once.
void CChatDlg::OnAddGroup() {
    if (!Colleague() && !Group()) return;
    if (const CString refusal = AddGroupRefusal(); !refusal.IsEmpty()) {
        AppendMessage(0, refusal);
        return;
    }
    m_pGroupDlg->Reload();
    if (const strUserInfo* colleague = Colleague(); colleague && !m_listMembers.IsWindowVisible())
        AddMemberRow(colleague->userId);
    m_pGroupDlg->ShowWindow(SW_SHOW);
}

// Checks run in a fixed order and the first match wins: remote assistance, then a colleague whose
// state is 0, then the file strip, then a running talk. With remote assistance active and the file
// strip shown, the remote text is returned. The state check applies only when Colleague() returns
// a user. An empty string means a group may be added.
CString CChatDlg::AddGroupRefusal() const {
    const CTextInfo& texts = *CTextInfo::Instance();
    if (m_nRemoteActive) return L"正在远程协助中，无法添加多人对话";
    if (const strUserInfo* colleague = Colleague(); colleague && colleague->state == 0) return texts.Get(CTextInfo::MT0107);
    if (m_bFileStripShown) return texts.Get(CTextInfo::MT0108);
    if (m_bTalkActive)
        return m_nPanelWidth == kVideoPanelWidth ? L"正在视频聊天中，无法添加多人对话" : L"正在音频聊天中，无法添加多人对话";
    return CString();
}

// Adding an id already in the rows does nothing, and removing an id with no row does nothing, so
// panel events may repeat.
void CChatDlg::OnGroupMember(int userId, bool add) {
    if (add) return AddMemberRow(userId);
    if (const int row = FindMemberRow(userId); row >= 0) m_listMembers.DeleteItem(row);
}

// confirm: the rows become the conversation's members. Otherwise nothing
// chosen since the panel opened is taken: the rows go back to the members.
void CChatDlg::SetGroupMembers(bool confirm) {
    if (!confirm) return FillMemberRows();
    // With fewer than two rows, or on a visitor's page, nothing changes and the rows stay as
    // picked.
    if (m_listMembers.GetItemCount() < 2 || Visitor()) return;
    const CTextInfo& texts = *CTextInfo::Instance();
    if (Supervised()) return AppendMessage(0, texts.Get(CTextInfo::MT0113));
    // An existing group is reused; otherwise the store inserts a new one, and a failed insert is
    // reported with the same message as a supervised page.
    strGroupInfo* group = Group() ? Group() : CInfoMgr::Instance()->InsertGroup();
    if (!group) return AppendMessage(0, texts.Get(CTextInfo::MT0113));
    // The member list is replaced whole, in row order; each row's item data holds its user id.
    group->memberIds.clear();
    for (int row = 0; row < m_listMembers.GetItemCount(); ++row)
        group->memberIds.push_back(static_cast<std::int32_t>(m_listMembers.GetItemData(row)));
    // Only a newly inserted group differs from m_pPeer, so on an existing group page only the
    // stored members change.
    if (group != m_pPeer) BecomeGroupPage(group);
}

// m_pPeer is set first because the label, tab and layout calls that follow read the page's kind
// from it. The old peer is kept so the parent can be told which pane changed: the new peer goes in
// WPARAM and the old one in LPARAM.
void CChatDlg::BecomeGroupPage(strGroupInfo* group) {
    strPeerInfo* before = m_pPeer;
    m_pPeer = group;
    m_nSidePanelWidth = DEFAULT_SIDE_WIDTH;
    SetHeaderLabels();
    SelectSideTab(kMembersTabIndex);
    DoResize();
    LayoutTools(static_cast<int>(Kind()));
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_CHANGE_PANE_ID, reinterpret_cast<WPARAM>(m_pPeer), reinterpret_cast<LPARAM>(before));
}

// The frame carries the leaving member's id at offset 0 and the group id at offset 4. It returns
// false when either is missing, when this is not a group page, or when the frame names another
// group. The row and the stored member are each removed only if present.
bool CChatDlg::OnGroupQuit(const CFrameReader& frame) {
    const std::optional<std::int32_t> member = frame.Int32At(0);
    const std::optional<std::int32_t> groupId = frame.Int32At(4);
    strGroupInfo* group = Group();
    if (!group || !member || !groupId || *groupId != group->groupId) return false;
    if (const int row = FindMemberRow(*member); row >= 0) m_listMembers.DeleteItem(row);
    std::vector<std::int32_t>& members = group->memberIds;
    if (const auto found = std::find(members.begin(), members.end(), *member); found != members.end())
        members.erase(found);
    return true;
}

// ---------------------------------------------------------------- member rows

int CChatDlg::FindMemberRow(std::int32_t userId) const {
    for (int row = 0; row < m_listMembers.GetItemCount(); ++row) {
        if (static_cast<std::int32_t>(m_listMembers.GetItemData(row)) == userId) return row;
    }
    return -1;
}

// A member the store does not know is shown by his user id.
void CChatDlg::AddMemberRow(std::int32_t userId) {
    if (FindMemberRow(userId) >= 0) return;
    const strUserInfo* user = CInfoMgr::Instance()->FindUser(userId);
    // Without a stored user the row reads as the number, so user id 1024 shows as "1024".
    const CString name = user ? CString(user->name) : CString(std::to_wstring(userId));
    // The row is appended after the last one with image 0, and its item data is set to the id so
    // FindMemberRow can match it.
    const int row = m_listMembers.InsertItem(m_listMembers.GetItemCount(), name, 0);
    m_listMembers.SetItemData(row, static_cast<DWORD_PTR>(userId));
}

// The rows of the group's members; a colleague's page has none.
void CChatDlg::FillMemberRows() {
    // The list is cleared first so the rows end up equal to the stored members; on a page that is
    // not a group the list ends empty.
    m_listMembers.DeleteAllItems();
    if (const strGroupInfo* group = Group()) {
        for (const std::int32_t member : group->memberIds) AddMemberRow(member);
    }
}
