#pragma once
// The options window (template 9054), "选项设置": six pages behind a column
// of tab buttons; WM_OPEN_SYSTEM_SET names the page. Its pages come later;
// for now it keeps the page asked for.
#include "common/ToolWindow.h"

class CSetSystemDlg : public ToolWindow {
public:
    enum { IDD = 9054 };

    CSetSystemDlg();

    // The page shown: 0 personal, 1 auto-reply, 2 basic, 3 password, 4
    // robot, 5 general.
    int GetPage() const { return page_; }

protected:
    void OnOpenAgain(WPARAM page, LPARAM) override;

private:
    static constexpr int PAGE_COUNT = 6;
    int page_ = 0;
};
