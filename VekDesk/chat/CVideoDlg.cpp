#include "chat/CVideoDlg.h"

#include "DialogTemplate.h"

namespace {
const bool registered = DialogTemplates::Register(DialogTemplate{CVideoDlg::IDD, 336, 300, WS_CHILD, 0, L"", {}});
}  // namespace
