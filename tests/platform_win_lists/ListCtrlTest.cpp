#include <gtest/gtest.h>

#include <algorithm>

#include "ListsMouse.h"
#include "ListsTestDialog.h"
#include "WindowProbe.h"

namespace {

class ListCtrlTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create(ListsTestDialog::IDD));
        dialog.ShowWindow(SW_SHOW);
        list().InsertColumn(0, L"名称", LVCFMT_LEFT, 120);
        list().InsertColumn(1, L"时间", LVCFMT_LEFT, 80);
        WindowProbe::ProcessEvents();
    }
    void TearDown() override { dialog.DestroyWindow(); }
    CListCtrl& list() { return dialog.list; }
    QPoint CentreOfRow(int row) {
        CRect bounds;
        EXPECT_TRUE(list().GetItemRect(row, &bounds, LVIR_BOUNDS));
        const QPoint offset = qobject_cast<QAbstractScrollArea*>(list().GetWidget())->viewport()->pos();
        return QPoint(bounds.left + 20, bounds.CenterPoint().y) - offset;
    }
    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const auto& notice : dialog.notices) codes.push_back(notice.code);
        return codes;
    }

    ListsTestDialog dialog;
};

TEST_F(ListCtrlTest, RowsAndColumnsHoldTheirTextAndData) {
    EXPECT_EQ(list().GetColumnCount(), 2);
    EXPECT_EQ(list().GetColumnWidth(0), 120);
    int record = 0;
    EXPECT_EQ(list().InsertItem(0, L"second"), 0);
    EXPECT_EQ(list().InsertItem(0, L"first"), 0);
    EXPECT_EQ(list().InsertItem(99, L"third"), 2);
    EXPECT_TRUE(list().SetItemText(1, 1, L"12:00"));
    EXPECT_TRUE(list().SetItemData(1, reinterpret_cast<DWORD_PTR>(&record)));
    EXPECT_EQ(list().GetItemCount(), 3);
    EXPECT_EQ(list().GetItemText(1, 0), CString(L"second"));
    EXPECT_EQ(list().GetItemText(1, 1), CString(L"12:00"));
    list().InsertItem(0, L"new top");
    EXPECT_EQ(list().GetItemData(2), reinterpret_cast<DWORD_PTR>(&record));
    EXPECT_TRUE(list().DeleteItem(0));
    EXPECT_EQ(list().GetItemText(0, 0), CString(L"first"));
    EXPECT_FALSE(list().DeleteItem(7));
    EXPECT_TRUE(list().DeleteColumn(1));
    EXPECT_EQ(list().GetColumnCount(), 1);
    EXPECT_TRUE(list().DeleteAllItems());
    EXPECT_EQ(list().GetItemCount(), 0);
}

TEST_F(ListCtrlTest, SelectionFoundWithGetNextItem) {
    for (const wchar_t* text : {L"a", L"b", L"c"}) list().InsertItem(list().GetItemCount(), text);
    EXPECT_EQ(list().GetNextItem(-1, LVNI_SELECTED), -1);
    list().SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(list().GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(list().GetNextItem(2, LVNI_SELECTED), -1);
    EXPECT_EQ(list().GetNextItem(-1, LVNI_FOCUSED), 2);
    EXPECT_EQ(list().GetNextItem(0, LVNI_ALL), 1);
    EXPECT_EQ(list().GetSelectedCount(), 1u);
    list().SetItemState(2, 0, LVIS_SELECTED);
    EXPECT_EQ(list().GetNextItem(-1, LVNI_SELECTED), -1);
    EXPECT_EQ(Codes(), (std::vector<UINT>{LVN_ITEMCHANGED, LVN_ITEMCHANGED}));
    EXPECT_EQ(dialog.notices[0].newState, LVIS_SELECTED);
    EXPECT_EQ(dialog.notices[1].newState, 0u);
}

TEST_F(ListCtrlTest, ClicksTellTheParentWhichRow) {
    for (const wchar_t* text : {L"a", L"b", L"c"}) list().InsertItem(list().GetItemCount(), text);
    WindowProbe::ProcessEvents();
    ListsMouse::Click(list(), CentreOfRow(1));
    EXPECT_EQ(Codes(), (std::vector<UINT>{LVN_ITEMCHANGED, NM_CLICK}));
    EXPECT_EQ(dialog.notices[0].row, 1);
    EXPECT_EQ(dialog.notices[1].row, 1);
    EXPECT_EQ(list().GetSelectionMark(), 1);
    EXPECT_EQ(list().GetNextItem(-1, LVNI_SELECTED), 1);

    dialog.notices.clear();
    ListsMouse::DoubleClick(list(), CentreOfRow(2));
    EXPECT_EQ(Codes(), (std::vector<UINT>{LVN_ITEMCHANGED, LVN_ITEMCHANGED, NM_CLICK, NM_DBLCLK}));
    EXPECT_EQ(dialog.notices.back().row, 2);

    dialog.notices.clear();
    ListsMouse::Click(list(), CentreOfRow(0), Qt::RightButton);
    ASSERT_FALSE(dialog.notices.empty());
    EXPECT_EQ(dialog.notices.back().code, NM_RCLICK);
    EXPECT_EQ(dialog.notices.back().row, 0);

    dialog.notices.clear();
    ListsMouse::Click(list(), QPoint(100, 180));
    const auto click = std::find_if(dialog.notices.begin(), dialog.notices.end(),
                                    [](const auto& notice) { return notice.code == NM_CLICK; });
    ASSERT_NE(click, dialog.notices.end());
    EXPECT_EQ(click->row, -1);
}

TEST_F(ListCtrlTest, DeletingRowsTellsNothing) {
    list().InsertItem(0, L"a");
    list().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    dialog.notices.clear();
    list().DeleteAllItems();
    EXPECT_TRUE(dialog.notices.empty());
    EXPECT_EQ(list().GetSelectionMark(), -1);
}

// A click on a row's box toggles it after the parent heard of the click; the
// parent also hears which column was clicked.
TEST_F(ListCtrlTest, CheckBoxesToggleByClickAndByCall) {
    list().InsertItem(0, L"before");
    EXPECT_FALSE(list().SetCheck(0)) << "no boxes yet";
    list().SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    list().InsertItem(1, L"after");
    list().SetItemText(1, 1, L"12:00");
    WindowProbe::ProcessEvents();
    EXPECT_TRUE(list().SetCheck(0));
    EXPECT_TRUE(list().GetCheck(0));
    EXPECT_FALSE(list().GetCheck(1));

    const QPoint box(CentreOfRow(1).x() - 20 + 8, CentreOfRow(1).y());
    ListsMouse::Click(list(), box);
    EXPECT_TRUE(list().GetCheck(1));
    ASSERT_FALSE(dialog.notices.empty());
    EXPECT_EQ(dialog.notices.back().code, NM_CLICK);
    EXPECT_EQ(dialog.notices.back().column, 0);
    ListsMouse::Click(list(), box);
    EXPECT_FALSE(list().GetCheck(1));

    ListsMouse::Click(list(), QPoint(150, CentreOfRow(1).y()));
    EXPECT_EQ(dialog.notices.back().column, 1);
    EXPECT_FALSE(list().GetCheck(1)) << "a click beside the box leaves it";
    EXPECT_FALSE(list().GetCheck(7));
}

TEST_F(ListCtrlTest, ExtendedStyleIsKept) {
    EXPECT_EQ(list().SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES), 0u);
    EXPECT_EQ(list().GetExtendedStyle(), LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
}

}  // namespace
