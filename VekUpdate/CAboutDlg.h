#pragma once
// The updater's About box, opened from its system menu: the program's icon,
// its name and version, and who made it when.
#include "CBitmap.h"
#include "CDialog.h"
#include "CStatic.h"

class CAboutDlg : public CDialog {
public:
    enum { IDD = 100 };
    enum { IDC_ICON = 1101, IDC_TITLE = 1102, IDC_MAKER = 1103 };

    CAboutDlg();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    CStatic m_icon;
    CBitmap m_iconPicture;
};
