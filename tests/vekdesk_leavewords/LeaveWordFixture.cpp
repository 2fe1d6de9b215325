#include "LeaveWordFixture.h"

#include <algorithm>

#include "CInfoMgr.h"
#include "CMsgProc.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "CUtility.h"
#include "main/LocalMessageStore.h"
#include "MsgCodes.h"
#include "WindowProbe.h"

const std::vector<std::wstring> LeaveWordTest::kOldest = {L"2024-03-01 09:00:00", L"张三", L"zhang@example.com",
                                                          L"13800000001", L"请回电话"};
const std::vector<std::wstring> LeaveWordTest::kMiddle = {L"2024-03-02 10:30:00", L"O'Brien", L"ob@example.com",
                                                          L"010-1234", L"It's 100% urgent\nsecond line"};
const std::vector<std::wstring> LeaveWordTest::kNewest = {L"2024-03-03 18:45:00", L"李四", L"li@example.org",
                                                          L"13900000002", L"价格多少？"};

void LeaveWordTest::SetUp() {
    CMsgDlg::TakeAnsweredBoxes();
    CInfoMgr::Instance()->SetLogonInfo(kOwnId, "", false);
    ASSERT_TRUE(LocalMessageStore::OpenForOperator(kOwnId));
    for (const auto* fields : {&kMiddle, &kOldest, &kNewest}) LocalMessageStore::AddLeaveWord(*fields);
}

void LeaveWordTest::TearDown() {
    if (browserHandle && IsWindow(browserHandle)) browser->DestroyWindow();
    WindowProbe::ProcessEvents();
    CMsgDlg::TakeAnsweredBoxes();
    CMsgProc::Release();
    CUserDatabase::Release();
    CInfoMgr::Release();
}

void LeaveWordTest::Open() {
    browser = new CLeavewordDlg();
    ASSERT_TRUE(browser->CreateOnDesktop());
    browserHandle = browser->GetSafeHwnd();
    WindowProbe::ProcessEvents();
}

void LeaveWordTest::Command(int id) { browser->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

void LeaveWordTest::ClickRow(int row, bool onCheckBox) {
    CRect place;
    ASSERT_TRUE(browser->m_list.GetItemRect(row, &place, LVIR_BOUNDS));
    WindowProbe::LeftClick(&browser->m_list, place.left + (onCheckBox ? 8 : 60), place.CenterPoint().y);
}

void LeaveWordTest::Deliver(const std::wstring& text) {
    std::string frame("\0\0\0", 3);
    frame += static_cast<char>(MSG_GET_LEAVE_WORD & 0xFF);
    frame += static_cast<char>((MSG_GET_LEAVE_WORD >> 8) & 0xFF);
    frame += CUtility::Instance()->WToC(text);
    frame += '\0';
    EXPECT_TRUE(browser->OnRead(frame.data(), static_cast<int>(frame.size())));
}

std::vector<std::wstring> LeaveWordTest::ListNames() const {
    std::vector<std::wstring> names;
    for (int row = 0; row < browser->m_list.GetItemCount(); ++row)
        names.push_back(browser->m_list.GetItemText(row, 1).str());
    return names;
}

std::vector<std::wstring> LeaveWordTest::StoredNames() {
    std::vector<std::wstring> names;
    _RecordsetPtr rows;
    if (!CUserDatabase::Instance()->Query(rows, "SELECT Lwname FROM LeaveWord ORDER BY Lwdate")) return names;
    for (; !rows->EndOfFile(); rows->MoveNext()) names.push_back(rows->GetCollect(L"Lwname").StoredText());
    return names;
}

CString LeaveWordTest::Shown(int id) const {
    CString text;
    browser->GetDlgItem(id)->GetWindowText(text);
    return text;
}
