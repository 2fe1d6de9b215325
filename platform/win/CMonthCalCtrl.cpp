/*
 * Wraps a QCalendarWidget as the month calendar class and converts between QDate and SYSTEMTIME
 * for the selection. OnAttached connects the calendar's clicked signal once per widget, and each
 * click sends MCN_SELECT with a one-day range holding the current selection. SetCurSel changes the
 * selection without sending a notification.
 */
#include "CMonthCalCtrl.h"

#include <QCalendarWidget>

#include "ControlFactory.h"
#include "HandleTable.h"
#include "NotifyMessage.h"
#include "WndWidget.h"

namespace {

const bool monthCalRegistered = ControlFactory::Register<CMonthCalCtrl>(L"SysMonthCal32");

SYSTEMTIME ToSystemTime(const QDate& date) {
    SYSTEMTIME day;
    day.wYear = static_cast<WORD>(date.year());
    day.wMonth = static_cast<WORD>(date.month());
    day.wDay = static_cast<WORD>(date.day());
    // Qt numbers Monday 1 through Sunday 7, and SYSTEMTIME starts at Sunday 0. Modulo 7 maps
    // Sunday 7 to 0 and leaves Monday as 1.
    day.wDayOfWeek = static_cast<WORD>(date.dayOfWeek() % 7);
    return day;
}

// Time fields are ignored, and a date that does not exist gives an invalid QDate.
QDate ToDate(const SYSTEMTIME& day) { return QDate(day.wYear, day.wMonth, day.wDay); }

}  // namespace

BOOL CMonthCalCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"SysMonthCal32", nullptr, style, rect, parent, id);
}

QWidget* CMonthCalCtrl::CreateWidget(QWidget* parent, DWORD) {
    auto* calendar = new WndWidget<QCalendarWidget>(parent);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setGridVisible(false);
    return calendar;
}

void CMonthCalCtrl::OnAttached() {
    QCalendarWidget* calendar = Calendar();
    if (!calendar || calendar->property("vek_month_calendar_wired").toBool()) return;
    calendar->setProperty("vek_month_calendar_wired", true);
    const HWND self = m_hWnd;
    // The lambda captures the handle, not this, so a click after the control is destroyed finds
    // nothing and sends nothing.
    QObject::connect(calendar, &QCalendarWidget::clicked, calendar, [self] {
        if (auto* control = HandleTable::FindAs<CMonthCalCtrl>(self)) control->NotifySelect();
    });
}

void CMonthCalCtrl::NotifySelect() {
    NMSELCHANGE change;
    GetCurSel(&change.stSelStart);
    // The start and end of the range are the same day.
    change.stSelEnd = change.stSelStart;
    SendNotify(*this, change.nmhdr, MCN_SELECT);
}

QCalendarWidget* CMonthCalCtrl::Calendar() const { return qobject_cast<QCalendarWidget*>(GetWidget()); }

BOOL CMonthCalCtrl::GetCurSel(SYSTEMTIME* day) const {
    QCalendarWidget* calendar = Calendar();
    if (!calendar || !day) return FALSE;
    *day = ToSystemTime(calendar->selectedDate());
    return TRUE;
}

BOOL CMonthCalCtrl::SetCurSel(const SYSTEMTIME* day) {
    QCalendarWidget* calendar = Calendar();
    // A null or invalid day fails and leaves the selection and the shown month unchanged.
    const QDate date = day ? ToDate(*day) : QDate();
    if (!calendar || !date.isValid()) return FALSE;
    calendar->setSelectedDate(date);
    // The calendar turns to the month of the new date.
    calendar->setCurrentPage(date.year(), date.month());
    return TRUE;
}
