// CChatManagerDlg: the peer list, the scope box and the visitor name search.
#include "CInfoMgr.h"
#include "common/CTextInfo.h"
#include "common/CUserDatabase.h"
#include "common/LikePattern.h"
#include "records/CChatManagerDlg.h"
#include "records/ChatRecordWalk.h"

namespace {

// Scope box entries 0 to 3 are the fixed scopes, matching the Kind values All to Colleagues; peer
// entries start at 4.
constexpr int kFixedScopes = 4;
constexpr int kNarrowListFrom = 20;  // rows from which the scroll bar needs room
constexpr int kWideColumn = 212;
constexpr int kNarrowColumn = 195;
constexpr size_t kIdChars = VISITOR_KEY_BYTES;

// Each peer's last named record: its id, that name and that time.
constexpr const char* kLatestNames =
    "SELECT DISTINCT c.UId AS UId, c.UName AS UName, Format(c.[Time],'yyyy-mm-dd hh:nn:ss') AS PeerTime, "
    "c.[Time] AS LastTime FROM Chat c, (SELECT UId, last([Time]) AS LatestTime FROM Chat WHERE UName<>'' "
    "GROUP BY UId) a WHERE c.UId = a.UId AND c.[Time] = a.LatestTime AND c.UName<>''";

}  // namespace

// ---------------------------------------------------------------- the list

void CChatManagerDlg::LoadVisitorList() {
    // The scope is read before StartPeerList resets the box, so RestoreScope can choose it again.
    // A failed query leaves just the two header rows.
    const ChatRecordScope kept = CurrentScope();
    StartPeerList();
    _RecordsetPtr rows;
    if (!CUserDatabase::Instance()->Query(rows, "%s ORDER BY LastTime", kLatestNames))
        return ShowWarning(CTextInfo::Instance()->Get(CTextInfo::MT0035));
    FillPeers(rows, false);
    RestoreScope(kept);
}

void CChatManagerDlg::StartPeerList() {
    // The list, the box and m_peers are emptied together, because list and box item data are
    // indexes into m_peers. The header rows carry VISITOR_HEADER and COLLEAGUE_HEADER as data
    // instead.
    m_listPeers.DeleteAllItems();
    m_cboScope.ResetContent();
    m_peers.clear();
    const CTextInfo& texts = *CTextInfo::Instance();
    InsertHeaderRow(0, texts.Get(CTextInfo::WebList), VISITOR_HEADER);
    InsertHeaderRow(1, texts.Get(CTextInfo::UserList), COLLEAGUE_HEADER);
    // Added in Kind order, so entry indexes equal the fixed Kind values.
    for (const CString& scope :
         {texts.Get(CTextInfo::FindType), CString(L"访客名称搜索"), texts.Get(CTextInfo::FindTypeWeb),
          texts.Get(CTextInfo::FindTypeUser)})
        m_cboScope.AddString(scope);
    m_cboScope.SetCurSel(ChatRecordScope::All);
}

// Visitors go in just under their header, so they end up newest first when
// the rows come oldest first; colleagues go at the end.
void CChatManagerDlg::FillPeers(_RecordsetPtr& rows, bool namedById) {
    try {
        // Each row becomes one m_peers entry, whose index is the data of both its list row and its
        // box entry. A visitor goes in at row 1, right under the visitor header: visitors A then B
        // give header, B, A, colleague header.
        for (; !rows->EndOfFile(); rows->MoveNext()) {
            // Ids are cut to kIdChars before the visitor test, just as SelectInitialPeer bounds
            // its key.
            const std::wstring id = ChatRecordWalk::Text(rows->GetCollect(L"UId")).substr(0, kIdChars);
            const std::wstring name = ChatRecordWalk::Text(rows->GetCollect(L"UName"));
            const bool visitor = ChatRecordScope::IsVisitorId(id);
            // Visitors show their last time when the rows come from kLatestNames. Colleagues, and
            // every row of the name search (whose query selects no PeerTime), show the id.
            const std::wstring detail = visitor && !namedById ? ChatRecordWalk::Text(rows->GetCollect(L"PeerTime")) : id;
            const std::wstring text = name + L"(" + detail + L")";
            const int peer = AddPeer(id, name);
            InsertPeerRow(visitor ? 1 : m_listPeers.GetItemCount(), text, static_cast<DWORD_PTR>(peer));
            m_cboScope.SetItemData(m_cboScope.AddString(text.c_str()), static_cast<DWORD_PTR>(peer));
        }
    } catch (const _com_error& error) {
        ChatRecordWalk::LogError(error);
    }
}

int CChatManagerDlg::AddPeer(const std::wstring& id, const std::wstring& name) {
    m_peers.push_back(std::make_unique<ChatPeerEntry>(ChatPeerEntry{id, name}));
    return static_cast<int>(m_peers.size()) - 1;
}

void CChatManagerDlg::InsertHeaderRow(int index, const CString& text, DWORD_PTR data) {
    const int row = m_listPeers.InsertItem(index, text, 1);
    m_listPeers.SetItemData(row, data);
    // Rechecked on every insert: under 20 rows the column is 212 wide, and from 20 rows on it is
    // 195, leaving room for the scroll bar.
    FitNameColumn();
}

void CChatManagerDlg::InsertPeerRow(int index, const std::wstring& text, DWORD_PTR data) {
    const int row = m_listPeers.InsertItem(index, text.c_str());
    m_listPeers.SetItemData(row, data);
    FitNameColumn();
}

void CChatManagerDlg::FitNameColumn() {
    m_listPeers.SetColumnWidth(0, m_listPeers.GetItemCount() < kNarrowListFrom ? kWideColumn : kNarrowColumn);
}

int CChatManagerDlg::FindPeerRow(const std::wstring& id) const {
    // Rows whose data is not an index into m_peers are skipped. The first match wins, and -1 means
    // none.
    for (int row = 0; row < m_listPeers.GetItemCount(); ++row) {
        const DWORD_PTR data = m_listPeers.GetItemData(row);
        if (data < m_peers.size() && m_peers[data]->id == id) return row;
    }
    return -1;
}

// ---------------------------------------------------------------- scopes

ChatRecordScope CChatManagerDlg::CurrentScope() const {
    const int entry = m_cboScope.GetCurSel();
    // No selection gives the None scope, and so does an entry whose data is no longer an index
    // into m_peers.
    if (entry < 0) return {};
    if (entry < kFixedScopes) return {static_cast<ChatRecordScope::Kind>(entry), {}};
    const ChatPeerEntry* peer = PeerOfScope(entry);
    return peer ? ChatRecordScope{ChatRecordScope::Peer, peer->id} : ChatRecordScope{};
}

const ChatPeerEntry* CChatManagerDlg::PeerOfScope(int entry) const {
    const DWORD_PTR data = m_cboScope.GetItemData(entry);
    return data < m_peers.size() ? m_peers[data].get() : nullptr;
}

// A rebuild keeps the operator's choice. A peer whose records are gone
// leaves no scope chosen, so nothing acts on more than was shown.
void CChatManagerDlg::RestoreScope(const ChatRecordScope& scope) {
    // A fixed kind is chosen again by its index; None leaves the All entry that StartPeerList
    // chose.
    if (scope.kind != ChatRecordScope::Peer) {
        if (scope.kind != ChatRecordScope::None) m_cboScope.SetCurSel(scope.kind);
        return;
    }
    m_cboScope.SetCurSel(-1);
    for (int entry = kFixedScopes; entry < m_cboScope.GetCount(); ++entry) {
        const ChatPeerEntry* peer = PeerOfScope(entry);
        if (peer && peer->id == scope.peerId) {
            m_cboScope.SetCurSel(entry);
            // The peer's list row is selected as well, so the list and the box agree.
            SelectPeerRow(FindPeerRow(peer->id));
            return;
        }
    }
}

void CChatManagerDlg::SelectPeerRow(int row) {
    // A negative row, such as FindPeerRow's -1, does nothing.
    if (row < 0) return;
    m_listPeers.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_listPeers.EnsureVisible(row, FALSE);
}

void CChatManagerDlg::EnableUploadForScope(const ChatRecordScope& scope) {
    m_btnUpload.EnableWindow(scope.kind == ChatRecordScope::Peer);
}

// ---------------------------------------------------------------- choosing a peer

void CChatManagerDlg::ShowPeerRecords(int row) {
    // A row outside the list only switches the box to All and leaves the records shown.
    if (row < 0 || row >= m_listPeers.GetItemCount()) {
        m_cboScope.SetCurSel(ChatRecordScope::All);
        return;
    }
    const DWORD_PTR data = m_listPeers.GetItemData(row);
    const bool header = data == VISITOR_HEADER || data == COLLEAGUE_HEADER;
    m_btnUpload.EnableWindow(!header);
    ClearRecords();
    // A header row picks its group's scope without loading any records; upload stays off.
    if (header) {
        m_cboScope.SetCurSel(data == VISITOR_HEADER ? ChatRecordScope::Visitors : ChatRecordScope::Colleagues);
        return;
    }
    if (data >= m_peers.size()) return;
    // Every m_peers index is added to the box once, so at most one entry matches.
    for (int entry = kFixedScopes; entry < m_cboScope.GetCount(); ++entry)
        if (m_cboScope.GetItemData(entry) == data) m_cboScope.SetCurSel(entry);
    ShowScopeRecords(ChatRecordFilter::ForScope({ChatRecordScope::Peer, m_peers[data]->id}));
}

void CChatManagerDlg::SelectInitialPeer() {
    // Cleared first, so Paint posts no further request whatever happens below.
    m_bSelectOnPaint = FALSE;
    if (!m_pInitialPeer) return;
    std::wstring key;
    // The key is built like the list's ids: a user's id in decimal, or a visitor's key read up to
    // VISITOR_KEY_BYTES bytes even without a terminator, each byte widened to one character. Other
    // kinds leave the key empty.
    if (m_pInitialPeer->kind == PeerKind::User) {
        key = std::to_wstring(static_cast<const strUserInfo*>(m_pInitialPeer)->userId);
    } else if (m_pInitialPeer->kind == PeerKind::Web) {
        const auto* visitor = static_cast<const strWebInfo*>(m_pInitialPeer);
        key.assign(visitor->visitorId, visitor->visitorId + strnlen(visitor->visitorId, VISITOR_KEY_BYTES));
    }
    const int row = FindPeerRow(key);
    if (row < 0) return;
    SelectPeerRow(row);
    // The upload button is turned on here before ShowPeerRecords, which sets it again for a peer
    // row.
    m_btnUpload.EnableWindow(TRUE);
    ShowPeerRecords(row);
}

// ---------------------------------------------------------------- visitor names

// The list becomes the visitors whose last name holds the text, oldest
// first; scope entry 1 stays chosen.
bool CChatManagerDlg::SearchVisitorNames(const std::wstring& text) {
    CUserDatabase& database = *CUserDatabase::Instance();
    const std::wstring pattern = LikePattern::Containing(text);
    _RecordsetPtr rows;
    // The first %s takes kLatestNames as a subquery and the second the escape clause; len(UId) >
    // 10 keeps visitors only. The rows come newest first, and FillPeers' insert under the header
    // turns them into oldest first.
    if (!database.PrepareCommand("SELECT UId, UName FROM (%s) WHERE len(UId) > 10 AND UName LIKE ? %s "
                                 "ORDER BY LastTime DESC",
                                 kLatestNames, LikePattern::ESCAPE_CLAUSE) ||
        !database.AddParameter("UName", pattern, static_cast<long>(pattern.size()), adVarChar, adParamInput) ||
        database.ExecuteQuery(rows) < 0 || !rows) {
        // On failure the list is untouched, and returning false stops SearchRecords.
        ShowWarning(CTextInfo::Instance()->Get(CTextInfo::MT0035));
        return false;
    }
    StartPeerList();
    FillPeers(rows, true);
    m_cboScope.SetCurSel(ChatRecordScope::VisitorNameSearch);
    return true;
}
