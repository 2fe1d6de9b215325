#include "bulletins/CBulletinDlg.h"

#include "main/VekDeskMessages.h"

namespace {
const bool registered = ToolWindow::RegisterTemplate(CBulletinDlg::IDD, 465, 278, L"公告");
}  // namespace

CBulletinDlg::CBulletinDlg() : ToolWindow(IDD, WM_OPEN_BULLETIN) {}
