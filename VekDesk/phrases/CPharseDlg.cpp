#include "phrases/CPharseDlg.h"

#include "DialogTemplate.h"

namespace {
const bool registered = DialogTemplates::Register(DialogTemplate{CPharseDlg::IDD, 200, 300, WS_CHILD, 0, L"", {}});
}  // namespace
