#pragma once
// The leave-word browser over the local database of operator 1001, seeded
// with three leave-words (the newest first in the list).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "leavewords/CLeavewordDlg.h"

class LeaveWordTest : public testing::Test {
public:
    static constexpr int kOwnId = 1001;
    // Date, name, e-mail, telephone, content.
    static const std::vector<std::wstring> kOldest;
    static const std::vector<std::wstring> kMiddle;
    static const std::vector<std::wstring> kNewest;

protected:
    void SetUp() override;
    void TearDown() override;

    void Open();
    void Command(int id);
    // A click on a row, in the name column or on the check box.
    void ClickRow(int row, bool onCheckBox = false);
    void Deliver(const std::wstring& text);

    // Names of the list's rows, top down.
    std::vector<std::wstring> ListNames() const;
    // Names in table LeaveWord.
    static std::vector<std::wstring> StoredNames();
    CString Shown(int id) const;

    CLeavewordDlg* browser = nullptr;
    HWND browserHandle = nullptr;
};
