/*
 * A date picker pop-up built from a dialog template registered in memory. It holds one month
 * calendar inset by one pixel, so the background that OnPaint fills shows as a thin frame around
 * it. WindowProc catches the calendar's MCN_SELECT notification and hands the day to OnDayPicked.
 * OnDayPicked writes the day to the target edit box, gives that box the focus, posts
 * WM_DATE_PICKED to the owner if one is set, and starts closing.
 */
#include "records/CGetDateDlg.h"

#include "CPaintDC.h"

namespace {

constexpr int kDatePickerWidth = 275;
constexpr int kDatePickerHeight = 151;  // the calendar needs 149 pixels in the dialog font
constexpr COLORREF kDatePickerBackground = 0x893600;

const bool registeredCGetDateDlg = DialogTemplates::Register(DialogTemplate{
    CGetDateDlg::IDD, kDatePickerWidth, kDatePickerHeight, WS_POPUP, 0, L"",
    {
        {CGetDateDlg::IDC_CALENDAR, L"SysMonthCal32", {1, 1, kDatePickerWidth - 1, kDatePickerHeight - 1},
         WS_VISIBLE | MCS_NOTODAY | MCS_NOTODAYCIRCLE, L""},
    }});

}  // namespace

CGetDateDlg::CGetDateDlg(CWnd* target) : ClosingPopupDlg(IDD, target), m_pTarget(target) {}

void CGetDateDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_CALENDAR, m_calendar); }

LRESULT CGetDateDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Only MCN_SELECT, sent when a day is picked, ends the picker; other calendar notifications,
    // such as month scrolling, go to the base class.
    if (message == WM_NOTIFY) {
        const auto* change = reinterpret_cast<const NMSELCHANGE*>(lParam);
        if (change && change->nmhdr.code == MCN_SELECT) {
            OnDayPicked(change->stSelStart);
            return 0;
        }
    }
    return ClosingPopupDlg::WindowProc(message, wParam, lParam);
}

// The focus goes to the edit box's window, which takes the activation from
// the picker and so ends it.
void CGetDateDlg::OnDayPicked(const SYSTEMTIME& day) {
    CString text;
    text.Format(L"%.4d-%.2d-%.2d", day.wYear, day.wMonth, day.wDay);
    if (m_pTarget) {
        m_pTarget->SetWindowText(text);
        if (CWnd* window = m_pTarget->GetTopLevelParent()) window->SetActiveWindow();
        m_pTarget->SetFocus();
    }
    if (m_pOwner) m_pOwner->PostMessage(WM_DATE_PICKED, 0, 0);
    StartClosing();
}

void CGetDateDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kDatePickerBackground);
}
