#pragma once
// The SMS window (template 9039), "短信平台". Its two pages come later.
#include "common/ToolWindow.h"

class CSmsPlatformDlg : public ToolWindow {
public:
    enum { IDD = 9039 };

    CSmsPlatformDlg();
};
