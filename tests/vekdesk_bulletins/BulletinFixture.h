#pragma once
// The bulletin windows over operator 1001's local database: colleagues in the
// store, the skin in the program folder, message boxes answered in place of
// the operator, and a probe on the bus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bulletins/CBulletinDlg.h"
#include "BusRecorder.h"
#include "CInfoMgr.h"

// Records the bus messages it sees and what the bulletins' ones carry.
class BulletinBus : public BusRecorder {
public:
    bool OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::vector<std::wstring> arrived;  // the texts of WM_BULLETIN_ARRIVED
    std::vector<std::pair<std::string, int>> notified;  // WM_OPEN_NOTIFY: payload, kind
};

class BulletinTest : public testing::Test {
public:
    static constexpr int kOwnId = 1001;

    // The frame as the pump hands it over.
    static std::string Frame(short code, const std::string& payload);
    static std::string Int32(int value);
    static std::string Gbk(const std::wstring& text);

protected:
    void SetUp() override;
    void TearDown() override;

    // Operator 1001 王经理 in group 售前 (2, under 客服部 1); colleagues 1002
    // 李四 (1), 1003 张三 (2), 1005 赵六 (3, under 1), 1004 钱七 (9, no such group).
    static void AddColleagues();
    static int AddBulletin(int senderId, const std::wstring& content, const std::wstring& time, bool unread = true);
    static std::vector<std::wstring> StoredContents();  // by Bid
    static std::vector<std::wstring> Boxes();

    // Opens the list on the desktop, shown.
    void OpenList();
    void Command(CWnd* window, int id) { window->SendMessage(WM_COMMAND, static_cast<WPARAM>(id)); }
    // The list sits in its scroll-bar host, which took its place and its id.
    CListCtrl& List() const {
        return *static_cast<CListCtrl*>(list->GetDlgItem(CBulletinDlg::IDC_LIST)->GetDlgItem(CBulletinDlg::IDC_LIST));
    }
    std::vector<std::wstring> ListContents() const;
    void DoubleClickRow(int row);

    CBulletinDlg* list = nullptr;
    HWND listHandle = nullptr;
};
