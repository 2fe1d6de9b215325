#include "conversations/CKnwledgeDlg.h"

#include "DialogTemplate.h"

namespace {
const bool registered = DialogTemplates::Register(DialogTemplate{CKnwledgeDlg::IDD, 260, 270, WS_POPUP, 0, L"", {}});
}  // namespace

CKnwledgeDlg::CKnwledgeDlg(CWnd* owner) : CDialog(IDD, owner) {}

void CKnwledgeDlg::OnTimer(UINT_PTR id) {
    if (id != TIMER_AUTO_HIDE) return CDialog::OnTimer(id);
    KillTimer(TIMER_AUTO_HIDE);
    HideAll();
}
