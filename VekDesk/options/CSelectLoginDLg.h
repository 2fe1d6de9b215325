#pragma once
// The general settings page of the options window (template 9107), tab
// "常规设置": whether the host program starts with the desktop session (the
// user's autostart entry), whether the login dialog logs in by itself
// (VekClient.ini [User] AutoLogin) and the main window's title (info.ini
// [Info] Title and the store). Filled once, when it is made.
#include "CDefaultButton.h"
#include "CMyEdit.h"
#include "options/OptionsPage.h"

class CSelectLoginDLg : public OptionsPage {
public:
    enum { IDD = 9107 };
    enum Control : int {
        IDC_START_WITH_SYSTEM = 9235,
        IDC_AUTO_LOGIN = 9236,
        IDC_TITLE = 9210,
    };
    // The name of the autostart entry.
    static constexpr char RUN_VALUE[] = "VekClient";

    CSelectLoginDLg();

    void LoadOptions();
    // Button 9102.
    void SaveOptions();
    // False when the entry could not be written.
    bool SetRunValue();
    // A missing entry is logged; true when none is left.
    bool DeleteRunValue();

protected:
    BOOL OnInitDialog() override;
    void Save() override { SaveOptions(); }

private:
    CDefaultButton m_checks[2];
    CMyEdit m_editTitle;
};
