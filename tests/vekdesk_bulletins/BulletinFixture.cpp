#include "BulletinFixture.h"

#include <algorithm>
#include <filesystem>

#include "CMsgProc.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "CUtility.h"
#include "main/LocalMessageStore.h"
#include "main/VekDeskMessages.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

bool BulletinBus::OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) {
    BusRecorder::OnReadWindowMsg(message, wParam, lParam);
    if (message == WM_BULLETIN_ARRIVED) arrived.push_back(reinterpret_cast<const CString*>(wParam)->str());
    if (message == WM_OPEN_NOTIFY)
        notified.emplace_back(std::string(*reinterpret_cast<const std::string_view*>(wParam)), static_cast<int>(lParam));
    return false;
}

void BulletinTest::SetUp() {
    std::filesystem::copy(std::filesystem::path(std::getenv("VEK_SOURCE_DIR")) / "Skin",
                          TestProgramFolder::Path() / "Skin", std::filesystem::copy_options::recursive);
    CMsgDlg::TakeAnsweredBoxes();
    CInfoMgr::Instance()->SetLogonInfo(kOwnId, "", false);
    ASSERT_TRUE(LocalMessageStore::OpenForOperator(kOwnId));
}

void BulletinTest::TearDown() {
    if (listHandle && IsWindow(listHandle)) list->DestroyWindow();
    WindowProbe::ProcessEvents();
    CMsgDlg::TakeAnsweredBoxes();
    CMsgProc::Release();
    CUserDatabase::Release();
    CInfoMgr::Release();
}

void BulletinTest::AddColleagues() {
    CInfoMgr& store = *CInfoMgr::Instance();
    const struct {
        int id, parent;
        const wchar_t* name;
    } groups[] = {{1, 0, L"客服部"}, {2, 1, L"售前"}, {3, 1, L"售后"}};
    for (const auto& g : groups) {
        auto* group = new strCompanyGroupInfo();
        group->groupId = g.id;
        group->parentId = g.parent;
        group->name = g.name;
        store.InsertCompanyGroup(group);
    }
    auto* me = new strUserInfo();
    me->userId = kOwnId;
    me->groupId = 2;
    me->name = L"王经理";
    store.SetMyInfo(me);
    const struct {
        int id, group;
        const wchar_t* name;
    } users[] = {{1002, 1, L"李四"}, {1005, 3, L"赵六"}, {1003, 2, L"张三"}, {1004, 9, L"钱七"}};
    for (const auto& u : users) {
        auto* user = new strUserInfo();
        user->userId = u.id;
        user->groupId = u.group;
        user->name = u.name;
        store.InsertUser(user);
    }
}

int BulletinTest::AddBulletin(int senderId, const std::wstring& content, const std::wstring& time, bool unread) {
    CUserDatabase& database = *CUserDatabase::Instance();
    EXPECT_TRUE(database.PrepareCommand("INSERT INTO Bulletin(Uid,BTime,BContent,BState) VALUES(%d,?,?,%d)", senderId,
                                        unread ? 1 : 0));
    database.AddParameter("BTime", time, 0, adDBTimeStamp, adParamInput);
    database.AddParameter("BContent", content, static_cast<long>(content.size()), adVarChar, adParamInput);
    EXPECT_EQ(database.ExecuteCommand(), 1);
    _RecordsetPtr last;
    EXPECT_TRUE(database.Query(last, "SELECT MAX(Bid) AS Id FROM Bulletin"));
    return static_cast<int>(static_cast<long>(last->GetCollect(L"Id")));
}

std::vector<std::wstring> BulletinTest::StoredContents() {
    std::vector<std::wstring> contents;
    _RecordsetPtr rows;
    if (!CUserDatabase::Instance()->Query(rows, "SELECT BContent FROM Bulletin ORDER BY Bid")) return contents;
    for (; !rows->EndOfFile(); rows->MoveNext()) contents.push_back(static_cast<std::wstring>(rows->GetCollect(L"BContent")));
    return contents;
}

std::string BulletinTest::Frame(short code, const std::string& payload) {
    std::string frame(3, '\0');
    frame.push_back(static_cast<char>(code & 0xFF));
    frame.push_back(static_cast<char>((code >> 8) & 0xFF));
    return frame + payload;
}

std::string BulletinTest::Int32(int value) {
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((static_cast<unsigned>(value) >> shift) & 0xFF));
    return bytes;
}

std::string BulletinTest::Gbk(const std::wstring& text) { return CUtility::Instance()->WToC(text); }

std::vector<std::wstring> BulletinTest::Boxes() {
    std::vector<std::wstring> texts;
    for (const CMsgDlg::ShownBox& box : CMsgDlg::TakeAnsweredBoxes()) texts.push_back(box.text.str());
    return texts;
}

void BulletinTest::OpenList() {
    list = new CBulletinDlg();
    ASSERT_TRUE(list->CreateOnDesktop());
    listHandle = list->GetSafeHwnd();
}

std::vector<std::wstring> BulletinTest::ListContents() const {
    std::vector<std::wstring> contents;
    for (int row = 0; row < List().GetItemCount(); ++row) contents.push_back(List().GetItemText(row, 1).str());
    return contents;
}

// As the list reports a double click on that row (-1: beside the rows).
void BulletinTest::DoubleClickRow(int row) {
    NMITEMACTIVATE activate;
    activate.hdr.hwndFrom = List().m_hWnd;
    activate.hdr.idFrom = CBulletinDlg::IDC_LIST;
    activate.hdr.code = NM_DBLCLK;
    activate.iItem = row;
    list->SendMessage(WM_NOTIFY, CBulletinDlg::IDC_LIST, reinterpret_cast<LPARAM>(&activate));
}
