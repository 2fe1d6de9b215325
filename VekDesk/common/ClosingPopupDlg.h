#pragma once
// A pop-up that closes itself through timer 1 as soon as it is no longer the
// active window, or when it starts closing itself, and deletes itself once
// destroyed.
#include "CDialog.h"

class ClosingPopupDlg : public CDialog {
public:
    static constexpr UINT_PTR TIMER_CLOSE = 1;

    using CDialog::CDialog;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }
    void StartClosing(UINT delayMs = 0) { SetTimer(TIMER_CLOSE, delayMs); }
};
