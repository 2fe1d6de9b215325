/*
 * Swallows OK and Cancel commands so that Enter and Escape leave the panel open.
 */
#include "chat/ChatPanelDlg.h"

BOOL ChatPanelDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const WORD id = LOWORD(wParam);
    if (id == IDOK || id == IDCANCEL) return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}
