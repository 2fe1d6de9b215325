// The date picker: a picked day goes into the edit box as YYYY-MM-DD and is
// told to the owner; losing the activation closes it without a word. The
// chat record manager opens one under each date button.
#include <QApplication>
#include <QCalendarWidget>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <filesystem>

#include "CEdit.h"
#include "ChatManagerFixture.h"
#include "EventWait.h"
#include "TestProgramFolder.h"
#include "records/CGetDateDlg.h"
#include "WindowProbe.h"

namespace {

// The shown window whose own calendar it is (the manager holds the picker
// among its children too).
QWidget* ShownPicker() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const auto* calendar = window->findChild<QCalendarWidget*>();
        // Skips a visible window whose first calendar belongs to another top-level window, so a
        // shown manager that only holds the picker among its descendants is not returned.
        if (window->isVisible() && calendar && calendar->window() == window) return window;
    }
    // Null while no picker is shown yet, which keeps the caller's EventWait polling.
    return nullptr;
}

// Owner window that counts WM_DATE_PICKED messages and records the box text at the moment each one
// is handled, so a test can tell that the box was filled before the owner heard.
class PickerOwner : public CWnd {
public:
    int picked = 0;
    CString textWhenPicked;
    CEdit* box = nullptr;
    bool markerArrived = false;

    // Posted messages arrive in order: once this marker is in, anything the
    // picker posted before it has arrived too.
    static constexpr UINT kMarker = WM_USER + 0x7F0;
    bool PostsSoFarArrived() {
        // The flag is cleared before posting so that a marker from an earlier call cannot end this
        // wait; false means EventWait gave up before the marker came back.
        markerArrived = false;
        PostMessage(kMarker, 0, 0);
        return EventWait::Until([this] { return markerArrived; });
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kMarker) {
            markerArrived = true;
            return 0;
        }
        // Every message other than the marker and WM_DATE_PICKED goes to CWnd's own handling, so
        // the owner still behaves as an ordinary popup.
        if (message != WM_DATE_PICKED) return CWnd::WindowProc(message, wParam, lParam);
        ++picked;
        // The box is read when the message is handled, not when the test checks, which is what
        // makes the order check in the first test meaningful.
        box->GetWindowText(textWhenPicked);
        return 0;
    }
};

class DatePickerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 300), nullptr, 0));
        ASSERT_TRUE(box.Create(L"Edit", nullptr, WS_CHILD | WS_VISIBLE | ES_READONLY, CRect(10, 10, 90, 28), &owner, 9187));
        // The preset date lets a test that closes the picker without a pick see that the box is
        // left as it was.
        box.SetWindowText(L"2024-03-09");
        owner.box = &box;
        // The owner is activated before the picker so that handing activation back to it later
        // counts as the picker losing it.
        owner.SetActiveWindow();
        picker = new CGetDateDlg(&box);
        picker->m_pOwner = &owner;
        ASSERT_TRUE(picker->Create(CGetDateDlg::IDD, &owner));
        // The handle is kept apart from the object because the picker closes itself on a pick or
        // on deactivation; PickerGone and TearDown check the handle with IsWindow rather than
        // touching the object.
        pickerHandle = picker->GetSafeHwnd();
        picker->SetWindowPos(nullptr, 120, 140, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        picker->ShowWindow(SW_SHOW);
        picker->SetActiveWindow();
        // Lets the queued show and activate events run before any test body starts.
        WindowProbe::ProcessEvents();
    }
    void TearDown() override {
        // The picker is destroyed only if it still exists, and it is destroyed before its owner.
        if (IsWindow(pickerHandle)) picker->DestroyWindow();
        owner.DestroyWindow();
        WindowProbe::ProcessEvents();
    }
    bool PickerGone() const { return !IsWindow(pickerHandle); }
    CString BoxText() const {
        CString text;
        box.GetWindowText(text);
        return text;
    }

    PickerOwner owner;
    CEdit box;
    CGetDateDlg* picker = nullptr;
    HWND pickerHandle = nullptr;
};

}  // namespace

TEST_F(DatePickerTest, APickedDayFillsTheBoxTellsTheOwnerAndCloses) {
    SYSTEMTIME november{};
    november.wYear = 2009;
    november.wMonth = 11;
    november.wDay = 20;
    // Selecting 2009-11-20 turns the calendar to November 2009, so clicking day 4 picks
    // 2009-11-04, written with a zero-padded month and day.
    ASSERT_TRUE(picker->m_calendar.SetCurSel(&november));
    ASSERT_TRUE(WindowProbe::ClickCalendarDay(&picker->m_calendar, 4));
    EXPECT_EQ(BoxText(), CString(L"2009-11-04"));
    // This is a wait rather than an immediate check, because the owner's notice may arrive after
    // the click returns.
    ASSERT_TRUE(EventWait::Until([&] { return owner.picked == 1; }));
    EXPECT_EQ(owner.textWhenPicked, CString(L"2009-11-04")) << "the day is in the box before the owner hears";
    EXPECT_EQ(CWnd::GetFocus(), &box);
    EXPECT_TRUE(EventWait::Until([&] { return PickerGone(); }));
}

TEST_F(DatePickerTest, MovingThroughTheMonthsKeepsItOpenAndClickingElsewhereClosesIt) {
    // The calendar's next-month arrow is found by Qt's internal object name; paging forward twice
    // picks no day.
    auto* next = picker->m_calendar.GetWidget()->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"));
    ASSERT_NE(next, nullptr);
    next->click();
    next->click();
    WindowProbe::ProcessEvents();
    EXPECT_FALSE(PickerGone());
    // Giving activation back to the owner is what closes the picker here.
    owner.SetActiveWindow();
    EXPECT_TRUE(EventWait::Until([&] { return PickerGone(); }));
    EXPECT_EQ(BoxText(), CString(L"2024-03-09"));
    // The owner's posted queue is flushed first, so a late WM_DATE_PICKED could not arrive after
    // the zero count is checked.
    ASSERT_TRUE(owner.PostsSoFarArrived());
    EXPECT_EQ(owner.picked, 0);
}

TEST_F(DatePickerTest, ItFillsItsClientWithItsColourUnderTheCalendar) {
    const QImage shown = picker->GetWidget()->grab().toImage();
    // Pixel (0,0) lies in the one-pixel border around the calendar, so it shows the picker's own
    // fill.
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(0x00, 0x36, 0x89));
    CRect client;
    picker->GetClientRect(&client);
    CRect calendar;
    picker->m_calendar.GetWindowRect(&calendar);
    picker->ScreenToClient(&calendar);
    // The calendar is inset by one pixel on each side of the client area, which is what leaves
    // that border visible.
    EXPECT_EQ(calendar, CRect(1, 1, client.right - 1, client.bottom - 1));
}

TEST_F(ChatManagerTest, TheDateButtonsOpenAPickerBelowThemThatSearchesByDate) {
    Open();
    Command(CChatManagerDlg::IDC_FROM_DATE_BUTTON);
    // QPointer turns null if the manager deletes the picker, which the final wait accepts as
    // closed.
    QPointer<QWidget> shownPicker;
    ASSERT_TRUE(EventWait::Until([&] {
        shownPicker = ShownPicker();
        return !shownPicker.isNull();
    }));
    CRect button;
    manager->m_btnFromDate.GetWindowRect(&button);
    // The picker sits 242 pixels left of the button's left edge and 24 pixels below its top.
    EXPECT_EQ(shownPicker->pos(), QPoint(button.left - 242, button.top + 24));
    auto* calendar = shownPicker->findChild<QCalendarWidget*>();
    calendar->setCurrentPage(2024, 3);
    // The to-date is set before the pick, so the search that the pick starts covers 2024-03-07 to
    // 2024-03-08.
    manager->m_editToDate.SetWindowText(L"2024-03-08");
    ASSERT_TRUE(WindowProbe::ClickCalendarDay(calendar, 7));
    CString from;
    manager->m_editFromDate.GetWindowText(from);
    EXPECT_EQ(from, CString(L"2024-03-07"));
    // The colleague's 2 records on the 7th and the paged visitor's 20 on the 8th.
    EXPECT_TRUE(EventWait::Until([&] { return manager->m_nRecordCount == 22; }));
    EXPECT_TRUE(EventWait::Until([&] { return shownPicker.isNull() || !shownPicker->isVisible(); }));
}

TEST_F(ChatManagerTest, ItPaintsItsPanesAroundAPeersRecords) {
    // Copies the Skin folder from the source tree named by VEK_SOURCE_DIR into the test program
    // folder, so the manager paints with its skin images.
    std::filesystem::copy(std::filesystem::path(std::getenv("VEK_SOURCE_DIR")) / "Skin",
                          TestProgramFolder::Path() / "Skin", std::filesystem::copy_options::recursive);
    Open();
    ClickRow(RowOf(kPagedVisitor));
    WindowProbe::ProcessEvents();
    const QImage shown = manager->GetWidget()->grab().toImage();
    // Fixed pixels of the grabbed manager are checked after a peer's row is clicked.
    EXPECT_EQ(shown.pixelColor(8, 82), QColor(0xA9, 0xAD, 0xB0)) << "the list's frame";
    EXPECT_EQ(shown.pixelColor(500, 95), QColor(0xF9, 0xFA, 0xFC)) << "the band over the records";
}
