#include "chat/CRobotDlg.h"

#include "DialogTemplate.h"

namespace {
const bool registered = DialogTemplates::Register(DialogTemplate{CRobotDlg::IDD, 220, 139, WS_CHILD, 0, L"", {}});
}  // namespace

// The knowledge base comes with the robot answers.
void CRobotDlg::MatchQuestion(const CString&) {}
