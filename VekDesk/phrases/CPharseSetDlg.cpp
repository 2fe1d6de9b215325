#include "phrases/CPharseSetDlg.h"

#include "main/VekDeskMessages.h"

namespace {
const bool registered = ToolWindow::RegisterTemplate(CPharseSetDlg::IDD, 513, 428, L"常用语设置");
}  // namespace

CPharseSetDlg::CPharseSetDlg() : ToolWindow(IDD, WM_OPEN_PHRASE_SET) {}
