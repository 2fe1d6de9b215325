/*
 * Implements the chat manager fixture. SetUp registers the operator with a named own record and
 * opens its local message store, which Seed needs to fill the Chat table; Open then creates and
 * shows the dialog, and the remaining helpers drive its controls or read them back. TearDown
 * destroys the window, processes pending events and releases the singletons, so each test gets
 * fresh ones. Answered message boxes are discarded at both ends so each test sees only its own.
 */
#include "ChatManagerFixture.h"

#include "CMsgProc.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "main/LocalMessageStore.h"
#include "WindowProbe.h"

namespace {

// Widens each byte to one wchar_t, which matches for the ASCII keys it is given.
std::wstring Wide(const char* text) { return std::wstring(text, text + std::strlen(text)); }

}  // namespace

void ChatManagerTest::SetUp() {
    CMsgDlg::TakeAnsweredBoxes();
    CInfoMgr& store = *CInfoMgr::Instance();
    store.SetLogonInfo(kOwnId, "", false);
    // Its name is the one expected on lines stored without a name.
    auto* me = new strUserInfo();
    me->userId = kOwnId;
    me->name = L"王经理";
    store.SetMyInfo(me);
    // The store must be open before Seed inserts into Chat.
    ASSERT_TRUE(LocalMessageStore::OpenForOperator(kOwnId));
    Seed();
}

void ChatManagerTest::TearDown() {
    // The handle is checked because a test may already have closed the dialog itself.
    if (managerHandle && IsWindow(managerHandle)) manager->DestroyWindow();
    WindowProbe::ProcessEvents();
    CMsgDlg::TakeAnsweredBoxes();
    CMsgProc::Release();
    CUserDatabase::Release();
    CInfoMgr::Release();
}

void ChatManagerTest::Insert(const Row& row) {
    CUserDatabase& database = *CUserDatabase::Instance();
    // Values are bound as parameters, so quotes, % and _ in seeded text are stored unchanged.
    ASSERT_TRUE(database.PrepareCommand("INSERT INTO Chat(UId,[Content],[Time],[UName]) VALUES(?,?,?,?)"));
    const std::pair<const char*, std::wstring> values[] = {
        {"UId", row.uid}, {"Content", row.content}, {"Time", row.time}, {"UName", row.name}};
    for (const auto& [column, value] : values)
        ASSERT_TRUE(database.AddParameter(column, value, static_cast<long>(value.size()), adVarChar, adParamInput));
    // ExecuteCommand reports the affected rows; each insert must add exactly one.
    ASSERT_EQ(database.ExecuteCommand(), 1);
}

// The paged visitor's 26 records: 20 on the 8th, 6 on the 9th; its last
// named record calls it "2_上海访客". One of its lines is the operator's
// own (no name).
void ChatManagerTest::Seed() {
    const std::wstring paged = Wide(kPagedVisitor);
    for (int i = 0; i < 26; ++i) {
        wchar_t time[32];
        std::swprintf(time, 32, L"2024-03-%.2d 10:%.2d:00", i < 20 ? 8 : 9, i);
        const std::wstring name = i == 3 ? L"" : (i < 20 ? L"1_上海访客" : L"2_上海访客");
        Insert({paged, L"line " + std::to_wstring(i + 1), time, name});
    }
    // Five more rows, 31 in all: two for the other visitor whose text holds %, _ and HTML
    // characters for the search and export checks, two for 1002, one for the ten-digit colleague.
    Insert({Wide(kOtherVisitor), L"price is 100% off", L"2024-03-10 09:00:00", L"3_广州访客"});
    Insert({Wide(kOtherVisitor), L"a_b <b>&\"bold\"</b>", L"2024-03-10 09:01:00", L"3_广州访客"});
    Insert({Wide(kColleague), L"axb and 100 percent", L"2024-03-07 08:00:00", L"李四"});
    Insert({Wide(kColleague), L"see you", L"2024-03-07 08:05:00", L"李四"});
    Insert({Wide(kTenDigitColleague), L"ten digits", L"2024-03-06 08:00:00", L"赵六"});
}

void ChatManagerTest::Open() {
    manager = new CChatManagerDlg(nullptr);
    ASSERT_TRUE(manager->Create(CChatManagerDlg::IDD, nullptr));
    managerHandle = manager->GetSafeHwnd();
    manager->ShowWindow(SW_SHOW);
    WindowProbe::ProcessEvents();
}

void ChatManagerTest::Command(int id, UINT code) {
    manager->SendMessage(WM_COMMAND, MAKEWPARAM(id, code), 0);
}

void ChatManagerTest::ClickRow(int row) {
    CRect place;
    // Clicks the centre of the row's bounds, so the dialog's own click handling runs.
    ASSERT_TRUE(manager->m_listPeers.GetItemRect(row, &place, LVIR_BOUNDS));
    WindowProbe::LeftClick(&manager->m_listPeers, place.CenterPoint().x, place.CenterPoint().y);
}

void ChatManagerTest::ChooseScope(int entry) { manager->m_cboScope.SetCurSel(entry); }

void ChatManagerTest::Search(const wchar_t* text) {
    manager->m_editSearch.SetWindowText(text);
    Command(CChatManagerDlg::IDC_FIND);
}

std::vector<std::wstring> ChatManagerTest::ListRows() const {
    std::vector<std::wstring> rows;
    for (int row = 0; row < manager->m_listPeers.GetItemCount(); ++row)
        rows.push_back(manager->m_listPeers.GetItemText(row, 0).str());
    return rows;
}

std::vector<std::wstring> ChatManagerTest::ScopeEntries() const {
    std::vector<std::wstring> entries;
    for (int entry = 0; entry < manager->m_cboScope.GetCount(); ++entry) {
        CString text;
        manager->m_cboScope.GetLBText(entry, text);
        entries.push_back(text.str());
    }
    return entries;
}

CString ChatManagerTest::ShownText() const {
    CString text;
    manager->m_editRecords.GetWindowText(text);
    return text;
}

CString ChatManagerTest::PageLabel() const {
    CString text;
    manager->m_stcPage.GetWindowText(text);
    return text;
}

int ChatManagerTest::RowOf(const char* uid) const {
    const std::vector<std::wstring> rows = ListRows();
    for (size_t row = 0; row < rows.size(); ++row) {
        const DWORD_PTR data = manager->m_listPeers.GetItemData(static_cast<int>(row));
        // Item data is an index into m_peers; any data outside its range is skipped; -1 when no
        // row holds the uid.
        if (data < manager->m_peers.size() && manager->m_peers[data]->id == Wide(uid)) return static_cast<int>(row);
    }
    return -1;
}

int ChatManagerTest::ScopeOf(const char* uid) const {
    // Starts at 4, past the four fixed scope entries; only the peer entries after them carry
    // indexes into m_peers.
    for (int entry = 4; entry < manager->m_cboScope.GetCount(); ++entry) {
        const DWORD_PTR data = manager->m_cboScope.GetItemData(entry);
        if (data < manager->m_peers.size() && manager->m_peers[data]->id == Wide(uid)) return entry;
    }
    return -1;
}

std::vector<std::wstring> ChatManagerTest::ChatUids() {
    std::vector<std::wstring> uids;
    _RecordsetPtr rows;
    // A failed query gives an empty list.
    if (!CUserDatabase::Instance()->Query(rows, "SELECT UId FROM Chat")) return uids;
    for (; !rows->EndOfFile(); rows->MoveNext()) uids.push_back(static_cast<std::wstring>(rows->GetCollect(L"UId")));
    return uids;
}

long ChatManagerTest::CountContaining(const std::wstring& text, const std::wstring& in) {
    long count = 0;
    // Counts non-overlapping matches, resuming after each one: "aa" in "aaa" counts once.
    for (size_t at = in.find(text); at != std::wstring::npos; at = in.find(text, at + text.size())) ++count;
    return count;
}
