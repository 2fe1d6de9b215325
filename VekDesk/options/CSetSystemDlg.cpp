#include "options/CSetSystemDlg.h"

#include "main/VekDeskMessages.h"

namespace {
const bool registered = ToolWindow::RegisterTemplate(CSetSystemDlg::IDD, 520, 420, L"选项设置");
}  // namespace

CSetSystemDlg::CSetSystemDlg() : ToolWindow(IDD, WM_OPEN_SYSTEM_SET) {}

// A page number out of range keeps the page shown.
void CSetSystemDlg::OnOpenAgain(WPARAM page, LPARAM) {
    if (page < static_cast<WPARAM>(PAGE_COUNT)) page_ = static_cast<int>(page);
}
