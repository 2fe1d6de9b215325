#pragma once
// Notifications under test: a store with the own record and colleagues, the
// operator's database, a work area of the test's choosing, and a recorder of
// the bus that the notifications report on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CMsg.h"
#include "requests/CNotifyDlg.h"
#include "StoreRecords.h"

class NotifyColumn;

class BusRecorder : public CMsg {
public:
    struct Report {
        UINT message;
        WPARAM wParam;
    };
    BusRecorder();
    ~BusRecorder();
    bool OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The reports other than closing ones.
    std::vector<Report> Opened() const;
    int ClosedCount(const void* toast) const;

    std::vector<Report> reports;
    // Told of each notification that closes, as the main window is.
    NotifyColumn* column = nullptr;
};

class NotifyTest : public testing::Test {
public:
    static constexpr int kOwnId = 1001;
    static constexpr int kColleagueId = 1002;

protected:
    void SetUp() override;
    void TearDown() override;

    // A notification made as the main windows make it; the test fixture
    // closes what is still open at the end.
    CNotifyDlg* Open();
    // Closes now, as the close timer does.
    static void CloseNow(CNotifyDlg* toast);
    static bool IsOpen(HWND toast) { return IsWindow(toast) != FALSE; }
    static CString Text(CNotifyDlg* toast, int id);
    static void SetWorkArea(const RECT& area);
    strWebInfo* AddVisitor(const char* key, const wchar_t* name);

    strUserInfo* colleague = nullptr;
    BusRecorder bus;
    std::vector<HWND> opened;
};

std::string Gbk(const wchar_t* text);
// Today as "%Y-%m-%d".
std::wstring Today();
