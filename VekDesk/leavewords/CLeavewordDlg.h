#pragma once
// The leave-word browser (template 9063), "留言". Its list and detail come
// later.
#include "common/ToolWindow.h"

class CLeavewordDlg : public ToolWindow {
public:
    enum { IDD = 9063 };

    CLeavewordDlg();
};
