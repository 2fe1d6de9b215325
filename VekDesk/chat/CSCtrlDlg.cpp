#include "chat/CSCtrlDlg.h"

#include "DialogTemplate.h"

namespace {
const bool registered = DialogTemplates::Register(DialogTemplate{CSCtrlDlg::IDD, 220, 300, WS_CHILD, 0, L"", {}});
}  // namespace
