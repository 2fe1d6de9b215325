/*
 * When the dialog loses activation, the zero-delay close timer starts; its tick kills the timer
 * and destroys the window, and PostNcDestroy then deletes it.
 */
#include "common/ClosingPopupDlg.h"

LRESULT ClosingPopupDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE) StartClosing();
    if (message == WM_TIMER && wParam == TIMER_CLOSE) {
        KillTimer(TIMER_CLOSE);
        DestroyWindow();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
