#include "leavewords/CLeavewordDlg.h"

#include "main/VekDeskMessages.h"

namespace {
const bool registered = ToolWindow::RegisterTemplate(CLeavewordDlg::IDD, 489, 280, L"留言");
}  // namespace

CLeavewordDlg::CLeavewordDlg() : ToolWindow(IDD, WM_OPEN_LEAVE_WORD) {}
