#include "chat/CFileDlg.h"

#include "chat/CChatDlg.h"
#include "DialogTemplate.h"

namespace {
const bool registered = DialogTemplates::Register(DialogTemplate{CFileDlg::IDD, 400, 45, WS_CHILD, 0, L"", {}});
}  // namespace

CFileDlg::CFileDlg(CChatDlg* page) : ChatPanelDlg(IDD, page), page_(page) {}

bool CFileDlg::Cancel() { return true; }

void CFileDlg::PostNcDestroy() { delete this; }
