#pragma once
// A small pop-up with a month calendar that fills a picked day into an edit
// box as "YYYY-MM-DD", gives the box the focus and posts WM_DATE_PICKED to
// its owner. It closes itself as soon as it is no longer the active window,
// and deletes itself once destroyed.
#include "common/ClosingPopupDlg.h"
#include "CMonthCalCtrl.h"

// Posted to the picker's owner after the day is in the edit box; no values.
constexpr UINT WM_DATE_PICKED = 0x4D8;

class CGetDateDlg : public ClosingPopupDlg {
public:
    enum { IDD = 9076 };
    static constexpr int IDC_CALENDAR = 9203;

    // The edit box that receives the day; it is the dialog's parent object
    // too. The creator sets the owner, then creates the picker with the
    // owner as its parent window.
    explicit CGetDateDlg(CWnd* target);

    CWnd* m_pOwner = nullptr;
    CMonthCalCtrl m_calendar;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    void OnDayPicked(const SYSTEMTIME& day);

    CWnd* m_pTarget;
};
