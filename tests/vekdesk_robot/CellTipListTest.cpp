// The list with cell tips: the tip follows the cell under the mouse, shows
// nothing outside the cells, wraps long texts, and stays off until enabled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QToolTip>
#include <QWidget>

#include "CDialog.h"
#include "common/CCellTipListCtrl.h"
#include "DialogTemplate.h"
#include "EventWait.h"
#include "ListsMouse.h"
#include "WindowProbe.h"

namespace {

constexpr UINT kDialogId = 9913;
constexpr int kListId = 310;
constexpr int kColumnWidth = 120;
// Long enough that its tip has to wrap, as LongTextWrapsWithinTheTipWidth checks.
const wchar_t* const kLongText =
    L"您好，我们的产品支持全国联保，保修期为三年，期间任何非人为损坏都可以免费维修或者更换新机，"
    L"另外我们还提供七天无理由退货服务，如果您还有其他问题，欢迎随时咨询我们的在线客服人员。";

// Registered at static initialisation, before any SetUp asks Create for kDialogId; the list is a
// report view without a header.
const bool registered = DialogTemplates::Register(DialogTemplate{
    kDialogId, 300, 200, WS_POPUP, 0, L"cell tips",
    {{kListId, L"SysListView32", {10, 10, 290, 190}, LVS_REPORT | LVS_NOCOLUMNHEADER, L""}}});

class CellTipDialog : public CDialog {
public:
    CellTipDialog() : CDialog(kDialogId) {}
    CCellTipListCtrl list;

protected:
    // Binds the list member to the template's control, so calls on dialog.list reach the created
    // window.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kListId, list); }
};

class CellTipListTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create(kDialogId, nullptr));
        dialog.ShowWindow(SW_SHOW);
        dialog.list.InsertColumn(0, L"", LVCFMT_LEFT, kColumnWidth);
        dialog.list.InsertColumn(1, L"", LVCFMT_LEFT, kColumnWidth);
        // Two rows; the second row's second cell gets kLongText.
        for (const auto& [first, second] : {std::pair{L"第一行", L"一行二列"}, std::pair{L"第二行", kLongText}}) {
            const int row = dialog.list.InsertItem(dialog.list.GetItemCount(), first);
            dialog.list.SetItemText(row, 1, second);
        }
        // Lets the list lay out its rows before any test reads their rects.
        WindowProbe::ProcessEvents();
    }
    void TearDown() override {
        dialog.DestroyWindow();
        // Hides any tip and waits for it to go, so one test's tip cannot satisfy a check in the
        // next test.
        QToolTip::hideText();
        EventWait::Until([] { return !QToolTip::isVisible(); });
    }

    // The middle of a cell, in the list's client coordinates.
    QPoint Cell(int row, int column) const {
        CRect place;
        dialog.list.GetItemRect(row, &place, LVIR_BOUNDS);
        // x ignores the item rect: column * 120 + 20, so column 0 sits at 20 and column 1 at 140;
        // y is the row's centre.
        return QPoint(column * kColumnWidth + 20, place.CenterPoint().y);
    }
    void MoveTo(QPoint at) { ListsMouse::Send(dialog.list, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    // The first move makes the cell hot; the next one shows its tip.
    void RestOn(QPoint at) {
        MoveTo(at);
        MoveTo(at + QPoint(1, 0));
    }
    bool Shows(const wchar_t* text) const {
        return QToolTip::isVisible() && QToolTip::text() == QString::fromWCharArray(text);
    }
    // The text the list has put on its widget, read apart from whether Qt's tip is showing; empty
    // when none is set.
    QString ToolText() const { return dialog.list.GetWidget()->toolTip(); }

    CellTipDialog dialog;
};

TEST_F(CellTipListTest, TipFollowsTheCellUnderTheMouse) {
    ASSERT_TRUE(dialog.list.EnableCellTips());
    RestOn(Cell(0, 0));
    ASSERT_TRUE(EventWait::Until([&] { return Shows(L"第一行"); }));

    // A move inside the same cell must leave the shown tip alone.
    MoveTo(Cell(0, 0) + QPoint(5, 1));
    // Guards a "nothing happens" check: a pop would hide the tip 300 ms later
    // (Qt's own timer, not observable), so after 500 ms it must still show.
    WindowProbe::ProcessEvents(500);
    EXPECT_TRUE(Shows(L"第一行"));

    RestOn(Cell(0, 1));
    // The widget text is checked as soon as the mouse rests, before waiting for the tip to show
    // it.
    EXPECT_EQ(ToolText(), QString::fromWCharArray(L"一行二列"));
    EXPECT_TRUE(EventWait::Until([&] { return Shows(L"一行二列"); }));
}

TEST_F(CellTipListTest, BelowTheLastRowNoTipShows) {
    ASSERT_TRUE(dialog.list.EnableCellTips());
    RestOn(Cell(0, 0));
    ASSERT_TRUE(EventWait::Until([&] { return Shows(L"第一行"); }));

    // 60 below the last row's centre, where no cell lies.
    const QPoint below = Cell(1, 0) + QPoint(0, 60);
    RestOn(below);
    EXPECT_TRUE(ToolText().isEmpty());
    ASSERT_TRUE(EventWait::Until([] { return !QToolTip::isVisible(); }));
    // Another move there must not bring the tip back.
    MoveTo(below + QPoint(2, 0));
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(CellTipListTest, LongTextWrapsWithinTheTipWidth) {
    ASSERT_TRUE(dialog.list.EnableCellTips());
    RestOn(Cell(1, 1));
    ASSERT_TRUE(EventWait::Until([] { return QToolTip::isVisible(); }));
    // Containment, not equality: the shown text may hold more than the cell's own.
    EXPECT_NE(QToolTip::text().indexOf(QString::fromWCharArray(kLongText)), -1);
    QWidget* tip = nullptr;
    // Qt's tip is its own top-level window; the visible one named "qtooltip_label" is taken.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("qtooltip_label") && window->isVisible()) tip = window;
    ASSERT_NE(tip, nullptr);
    const int lineHeight = tip->fontMetrics().height();
    // Two line heights of slack over MAX_TIP_WIDTH; a height of at least two lines shows the text
    // was wrapped.
    EXPECT_LE(tip->width(), CCellTipListCtrl::MAX_TIP_WIDTH + 2 * lineHeight);
    EXPECT_GE(tip->height(), 2 * lineHeight);
}

TEST_F(CellTipListTest, WithoutCellTipsThePlainListShowsNone) {
    // EnableCellTips is never called here, so neither cell may set tip text.
    RestOn(Cell(0, 0));
    RestOn(Cell(0, 1));
    EXPECT_TRUE(ToolText().isEmpty());
    EXPECT_FALSE(QToolTip::isVisible());
}

}  // namespace
