#pragma once
// A month calendar. A click on a day selects it and tells the parent with
// MCN_SELECT (WM_NOTIFY with an NMSELCHANGE holding the day); moving through
// the months selects nothing and says nothing.
#include "CWnd.h"

class QCalendarWidget;

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0;  // 0 Sunday
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

// Styles. The calendar never marks today, so both only say what is asked.
constexpr DWORD MCS_NOTODAYCIRCLE = 0x0008;
constexpr DWORD MCS_NOTODAY = 0x0010;

constexpr UINT MCN_SELECT = static_cast<UINT>(-746);

struct NMSELCHANGE {
    NMHDR nmhdr;
    SYSTEMTIME stSelStart;
    SYSTEMTIME stSelEnd;
};
using LPNMSELCHANGE = NMSELCHANGE*;

class CMonthCalCtrl : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The selected day (no time of day).
    BOOL GetCurSel(SYSTEMTIME* day) const;
    // Selects the day and shows its month; FALSE for an impossible date.
    BOOL SetCurSel(const SYSTEMTIME* day);

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD style) override;
    void OnAttached() override;
    bool ErasesBackground() const override { return false; }

private:
    QCalendarWidget* Calendar() const;
    void NotifySelect();
};
