#pragma once
// The bulletin list (template 9044), "公告". Its list, viewer and
// publishing dialog come later.
#include "common/ToolWindow.h"

class CBulletinDlg : public ToolWindow {
public:
    enum { IDD = 9044 };

    CBulletinDlg();
};
