#include "chat/CGroupDlg.h"

#include "DialogTemplate.h"

namespace {
const bool registered = DialogTemplates::Register(
    DialogTemplate{CGroupDlg::IDD, 260, 400, WS_POPUP | WS_CAPTION, 0, L"多人对话设置", {}});
}  // namespace

void CGroupDlg::PostNcDestroy() { delete this; }
