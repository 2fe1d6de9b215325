#pragma once
// The phrase maintenance window (template 9038), "常用语设置". Its tree
// and fields come later.
#include "common/ToolWindow.h"

class CPharseSetDlg : public ToolWindow {
public:
    enum { IDD = 9038 };

    CPharseSetDlg();
};
