/*
 * Tests the tab control's selection, notifications, layout and editing calls, with a TabParent
 * that logs the tab's notify codes and answers TCN_SELCHANGING. Make creates the parent and three
 * tabs of a fixed 120 by 28 size. Each test calls it itself rather than through SetUp, so that the
 * layout test can rebuild the control with a different style. ClickTab clicks 10 pixels inside an
 * item's rectangle.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CTabCtrl.h"
#include "WindowProbe.h"

namespace {

constexpr UINT kTabId = 9001;

class TabParent : public CWnd {
public:
    std::vector<UINT> codes;
    // Given back for TCN_SELCHANGING. TRUE refuses the change, and the other codes always get 0.
    LRESULT changingAnswer = 0;
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
        const auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Notifications from other ids go back unhandled.
        if (header->idFrom != kTabId) return FALSE;
        codes.push_back(header->code);
        *result = header->code == TCN_SELCHANGING ? changingAnswer : 0;
        return TRUE;
    }
};

class TabCtrlTest : public ::testing::Test {
protected:
    void Make(DWORD style) {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 200), nullptr, 0));
        ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, 500, 200), &parent, kTabId));
        for (const wchar_t* caption : {L"Li Lei", L"Visitor 12", L"多人对话"}) tabs.InsertItem(tabs.GetItemCount(), caption);
        tabs.SetItemSize(CSize(120, 28));
        WindowProbe::ProcessEvents();
    }
    void ClickTab(int index) {
        CRect rect;
        ASSERT_TRUE(tabs.GetItemRect(index, &rect));
        WindowProbe::LeftClick(&tabs, rect.left + 10, rect.top + 10);
    }

    TabParent parent;
    CTabCtrl tabs;
};

}  // namespace

TEST_F(TabCtrlTest, ACallSelectsQuietlyAClickTellsTheParent) {
    Make(0);
    EXPECT_EQ(tabs.GetItemCount(), 3);
    // SetCurSel returns the previous selection, 0, and sends no notification.
    EXPECT_EQ(tabs.SetCurSel(1), 0);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_TRUE(parent.codes.empty());

    ClickTab(2);
    EXPECT_EQ(tabs.GetCurSel(), 2);
    EXPECT_EQ(parent.codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));

    // Clicking the tab that is already selected notifies nothing more.
    ClickTab(2);
    EXPECT_EQ(parent.codes.size(), 2u);
}

TEST_F(TabCtrlTest, TheParentCanRefuseTheChange) {
    Make(0);
    parent.changingAnswer = TRUE;
    // The refusal keeps tab 0 selected and stops TCN_SELCHANGE from being sent.
    ClickTab(1);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_EQ(parent.codes, std::vector<UINT>{TCN_SELCHANGING});
}

TEST_F(TabCtrlTest, ItemsHaveTheGivenSizeAlongTheChosenEdge) {
    struct Case {
        DWORD style;
        bool bottom;
    };
    // Each row builds a fresh parent and tabs and destroys both at the end, so that Make can
    // create them again.
    for (const Case row : {Case{0, false}, Case{TCS_BOTTOM, true}}) {
        SCOPED_TRACE(row.bottom);
        Make(row.style);
        CRect first;
        CRect second;
        ASSERT_TRUE(tabs.GetItemRect(0, &first));
        ASSERT_TRUE(tabs.GetItemRect(1, &second));
        EXPECT_EQ(first.Width(), 120);
        EXPECT_EQ(first.Height(), 28);
        // Items lie edge to edge, so tab 1 begins where tab 0 ends.
        EXPECT_EQ(second.left, first.right);
        CRect client;
        tabs.GetClientRect(&client);
        // With TCS_BOTTOM the items touch the client area's bottom. Otherwise they start at the
        // top.
        EXPECT_EQ(first.bottom == client.bottom, row.bottom);
        EXPECT_EQ(first.top == 0, !row.bottom);
        // A point 3 pixels inside tab 1 hits index 1.
        EXPECT_EQ(tabs.HitTest(CPoint(second.left + 3, second.top + 3)), 1);
        tabs.DestroyWindow();
        parent.DestroyWindow();
    }
}

TEST_F(TabCtrlTest, DeletingAndRenamingTabs) {
    Make(0);
    wchar_t caption[] = L"监控";
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = caption;
    EXPECT_TRUE(tabs.SetItem(1, &item));
    EXPECT_TRUE(tabs.DeleteItem(0));
    // Index 5 is out of range among the two tabs left. None of these calls notifies the parent.
    EXPECT_FALSE(tabs.DeleteItem(5));
    EXPECT_EQ(tabs.GetItemCount(), 2);
    EXPECT_TRUE(tabs.DeleteAllItems());
    EXPECT_EQ(tabs.GetItemCount(), 0);
    // With no items left, the selection reads -1.
    EXPECT_EQ(tabs.GetCurSel(), -1);
    EXPECT_TRUE(parent.codes.empty());
}
