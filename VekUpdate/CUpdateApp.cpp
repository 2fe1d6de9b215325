/*
 * Starts the update window: interactive and modal with an empty command line, otherwise silent and
 * hidden.
 */
#include "CUpdateApp.h"

#include "CUpdateDlg.h"

CUpdateApp theApp;

BOOL CUpdateApp::InitInstance() {
    CUpdateDlg dialog;
    if (m_lpCmdLine[0] == '\0') {
        dialog.DoModal();
        return FALSE;
    }
    dialog.m_bSilent = 1;
    if (dialog.Create(CUpdateDlg::IDD)) {
        dialog.ShowWindow(SW_HIDE);
        dialog.RunModalLoop();
    }
    return FALSE;
}
