#include "sms/CSmsPlatformDlg.h"

#include "main/VekDeskMessages.h"

namespace {
const bool registered = ToolWindow::RegisterTemplate(CSmsPlatformDlg::IDD, 560, 345, L"短信平台");
}  // namespace

CSmsPlatformDlg::CSmsPlatformDlg() : ToolWindow(IDD, WM_OPEN_SMS) {}
