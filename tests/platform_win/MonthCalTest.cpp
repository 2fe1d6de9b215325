// The month calendar: a click on a day tells the parent with MCN_SELECT and
// the day; setting the day and moving through the months say nothing.
#include <gtest/gtest.h>

#include <QToolButton>
#include <vector>

#include "CMonthCalCtrl.h"
#include "WindowProbe.h"

namespace {

constexpr UINT kCalendarId = 9203;

class CalendarParent : public CWnd {
public:
    std::vector<SYSTEMTIME> picked;
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override {
        const auto* change = reinterpret_cast<NMSELCHANGE*>(lParam);
        if (change->nmhdr.idFrom != kCalendarId || change->nmhdr.code != MCN_SELECT) return FALSE;
        picked.push_back(change->stSelStart);
        return TRUE;
    }
};

SYSTEMTIME Day(int year, int month, int day) {
    SYSTEMTIME time;
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    return time;
}

class MonthCalTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 220), nullptr, 0));
        ASSERT_TRUE(calendar.Create(WS_CHILD | WS_VISIBLE | MCS_NOTODAY, CRect(0, 0, 300, 220), &parent, kCalendarId));
        WindowProbe::ProcessEvents();
    }
    void ClickDayOfShownMonth(int day) { ASSERT_TRUE(WindowProbe::ClickCalendarDay(&calendar, day)); }

    CalendarParent parent;
    CMonthCalCtrl calendar;
};

}  // namespace

TEST_F(MonthCalTest, AClickedDayIsSelectedAndTold) {
    const SYSTEMTIME november = Day(2009, 11, 20);
    ASSERT_TRUE(calendar.SetCurSel(&november));
    EXPECT_TRUE(parent.picked.empty());
    ClickDayOfShownMonth(4);
    ASSERT_EQ(parent.picked.size(), 1u);
    const SYSTEMTIME told = parent.picked.front();
    EXPECT_EQ(told.wYear, 2009);
    EXPECT_EQ(told.wMonth, 11);
    EXPECT_EQ(told.wDay, 4);
    EXPECT_EQ(told.wDayOfWeek, 3);  // a Wednesday
    SYSTEMTIME selected;
    ASSERT_TRUE(calendar.GetCurSel(&selected));
    EXPECT_EQ(selected.wDay, 4);
}

TEST_F(MonthCalTest, MovingThroughTheMonthsSelectsNothing) {
    const SYSTEMTIME november = Day(2009, 11, 20);
    ASSERT_TRUE(calendar.SetCurSel(&november));
    auto* next = calendar.GetWidget()->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"));
    ASSERT_NE(next, nullptr);
    next->click();
    next->click();
    EXPECT_TRUE(parent.picked.empty());
    ClickDayOfShownMonth(1);
    ASSERT_EQ(parent.picked.size(), 1u);
    EXPECT_EQ(parent.picked.front().wYear, 2010);
    EXPECT_EQ(parent.picked.front().wMonth, 1);
}

TEST_F(MonthCalTest, AnImpossibleDayIsRefused) {
    const SYSTEMTIME november = Day(2009, 11, 20);
    const SYSTEMTIME impossible = Day(2009, 2, 30);
    ASSERT_TRUE(calendar.SetCurSel(&november));
    EXPECT_FALSE(calendar.SetCurSel(&impossible));
    SYSTEMTIME selected;
    ASSERT_TRUE(calendar.GetCurSel(&selected));
    EXPECT_EQ(selected.wMonth, 11);
    EXPECT_EQ(selected.wDay, 20);
}
