#pragma once
// The chat record manager over a seeded Chat table: the logged-on operator
// 1001 ("王经理"), visitors and colleagues with records over several days,
// one visitor with more than a page of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CInfoMgr.h"
#include "records/CChatManagerDlg.h"

class ChatManagerTest : public testing::Test {
public:
    static constexpr int kOwnId = 1001;
    // Visitor keys are longer than 10 characters, colleague ids are not.
    static constexpr const char* kPagedVisitor = "V-2024-0001-aaaa";   // 26 records, 2024-03-08 and 09
    static constexpr const char* kOtherVisitor = "V-2024-0002-bbbb";   // 2 records, 2024-03-10
    static constexpr const char* kColleague = "1002";                   // 2 records, 2024-03-07
    static constexpr const char* kTenDigitColleague = "1234567890";     // 1 record, 2024-03-06

    struct Row {
        std::wstring uid;
        std::wstring content;
        std::wstring time;  // "YYYY-MM-DD HH:MM:SS"
        std::wstring name;
    };

protected:
    void SetUp() override;
    void TearDown() override;

    static void Insert(const Row& row);
    void Seed();
    // Creates the manager on the desktop, shown.
    void Open();

    void Command(int id, UINT code = BN_CLICKED);
    void ClickRow(int row);
    void ChooseScope(int entry);
    void Search(const wchar_t* text);

    std::vector<std::wstring> ListRows() const;
    std::vector<std::wstring> ScopeEntries() const;
    CString ShownText() const;
    CString PageLabel() const;
    int RowOf(const char* uid) const;
    int ScopeOf(const char* uid) const;
    // UIds of table Chat, one per record, in table order.
    static std::vector<std::wstring> ChatUids();
    static long CountContaining(const std::wstring& text, const std::wstring& in);

    CChatManagerDlg* manager = nullptr;
    HWND managerHandle = nullptr;
};
