/*
 * Tests that AttachSkinScroll wraps a report list in a CScrollSkinHost, which takes over the
 * list's parent, control id and place in the dialog, puts skinned bitmap bars beside the list, and
 * keeps those bars in step with the list's scroll state. The fixture opens a ScrollTestDialog,
 * attaches the host, and waits in Settled until the list has laid out its rows and the vertical
 * bar mirrors the list's SCROLLINFO. The wait is needed because layout and bar updates arrive
 * through events, not at once. Mouse input reaches the bar through WindowProbe, and wheel input
 * goes straight to the list's Qt viewport. The parameterised cases check the placement that each
 * set of styles, rows and column width produces.
 */
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QWheelEvent>
#include <map>

#include "common/CScrollSkinHost.h"
#include "EventWait.h"
#include "HandleTable.h"
#include "ScrollArea.h"
#include "ScrollTestDialog.h"
#include "WindowProbe.h"

namespace {

using Part = CBitmapScrollBar::Part;

// A report list 300 x 200 with skinned bars attached.
class ScrollSkinHostTest : public testing::Test {
protected:
    // The host's handle is stored apart from the host pointer, so the destruction tests can still
    // ask whether that window is live after the host has gone.
    void Attach(int rows) {
        ASSERT_TRUE(dialog.Open(rows));
        host = AttachSkinScroll(&dialog.list, dialog.skin);
        ASSERT_NE(host, nullptr);
        hostHandle = host->m_hWnd;
    }
    // Asks for every field of the list's vertical scroll state. A failed read is recorded as a
    // test failure, and the struct is returned anyway.
    SCROLLINFO ListState() {
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        EXPECT_TRUE(ScrollArea::GetInfo(dialog.list.m_hWnd, SB_VERT, &info));
        return info;
    }
    // The highest position the list can reach is nMax minus the page plus one. With 200 rows (nMax
    // 199) and a 20-row page, this is 180, so the last page shows rows 180 to 199.
    int LastPosition() {
        const SCROLLINFO info = ListState();
        return info.nMax - static_cast<int>(info.nPage) + 1;
    }
    CBitmapScrollBar& bar() { return host->GetVerticalBar(); }
    // Compares only position, range end and page between the bar's own copy and the list. nMin and
    // the track position are not compared.
    bool BarFollowsList() {
        const SCROLLINFO list = ListState();
        const SCROLLINFO& own = bar().Info();
        return own.nPos == list.nPos && own.nMax == list.nMax && own.nPage == list.nPage;
    }
    // Waits until the list has laid its rows out and the bar shows its state.
    bool Settled() {
        // Requiring nPage greater than 1 keeps a list whose rows are not measured yet from
        // counting as settled.
        return EventWait::Until([&] { return bar().IsWindowVisible() && ListState().nPage > 1 && BarFollowsList(); });
    }
    // Gives the window's rectangle in its parent's client coordinates, so placements compare
    // directly with the template and with the host's layout.
    CRect InParent(CWnd& window) {
        CRect rect;
        window.GetWindowRect(&rect);
        window.GetParent()->ScreenToClient(&rect);
        return rect;
    }
    // Presses and releases at the same point, in the bar's client coordinates, making one click on
    // whatever part lies under that point.
    void ClickBar(CPoint point) {
        WindowProbe::LeftPress(&bar(), point.x, point.y);
        WindowProbe::LeftRelease(&bar(), point.x, point.y);
    }

    ScrollTestDialog dialog;
    CScrollSkinHost* host = nullptr;
    HWND hostHandle = nullptr;
};

TEST_F(ScrollSkinHostTest, TakesTheListsPlaceAndShowsAVerticalBarForALongList) {
    Attach(200);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(host->GetParent(), &dialog);
    EXPECT_EQ(host->GetDlgCtrlID(), ScrollTestDialog::IDC_LIST);
    // The host keeps the list's template rectangle. Inside it, the list fills everything except a
    // 15-pixel bar strip on the right: 300 - 15 gives the 285 edge.
    EXPECT_EQ(InParent(*host), CRect(10, 10, 310, 210));
    EXPECT_EQ(dialog.list.GetParent(), host);
    EXPECT_EQ(host->GetBarWidth(), 15);
    EXPECT_EQ(InParent(bar()), CRect(285, 0, 300, 200));
    EXPECT_EQ(InParent(dialog.list), CRect(0, 0, 285, 200));
    EXPECT_FALSE(host->GetHorizontalBar().IsWindowVisible());
    EXPECT_EQ(host->GetCorner(), 0);
    EXPECT_EQ(bar().Info().nPos, 0);
    // 200 rows give a range from 0 to 199.
    EXPECT_EQ(bar().Info().nMax, 199);
}

TEST_F(ScrollSkinHostTest, ArrowsPagesAndTheThumbScrollTheList) {
    Attach(200);
    ASSERT_TRUE(Settled());
    const int page = static_cast<int>(ListState().nPage);

    // One arrow step moves one row, a page click moves one list page, and the first arrow steps
    // back one. The position therefore runs 1, then 1 + page, then page.
    ClickBar(bar().PartRect(Part::PART_SECOND_ARROW).CenterPoint());
    EXPECT_EQ(ListState().nPos, 1);
    ClickBar(bar().PartRect(Part::PART_PAGE_AFTER).CenterPoint());
    EXPECT_EQ(ListState().nPos, 1 + page);
    EXPECT_EQ(bar().Info().nPos, 1 + page);
    ClickBar(bar().PartRect(Part::PART_FIRST_ARROW).CenterPoint());
    EXPECT_EQ(ListState().nPos, page);

    const CPoint thumb = bar().PartRect(Part::PART_THUMB).CenterPoint();
    WindowProbe::LeftPress(&bar(), thumb.x, thumb.y);
    // Dragging far below the bar's bottom stops at the last position instead of running past it.
    WindowProbe::MouseMoveTo(&bar(), thumb.x, 1000, Qt::LeftButton);
    EXPECT_EQ(ListState().nPos, LastPosition());  // the list follows the drag
    WindowProbe::LeftRelease(&bar(), thumb.x, 1000);
    EXPECT_EQ(ListState().nPos, LastPosition());
    EXPECT_EQ(bar().Info().nPos, LastPosition());
    EXPECT_FALSE(bar().IsDragging());
}

TEST_F(ScrollSkinHostTest, TheBarFollowsTheListWhenTheWheelScrollsIt) {
    Attach(200);
    ASSERT_TRUE(Settled());
    auto* area = qobject_cast<QAbstractScrollArea*>(dialog.list.GetWidget());
    ASSERT_NE(area, nullptr);
    const QPoint at(50, 50);
    // A wheel delta of -120 scrolls down. The event goes to the viewport and bypasses the bar, so
    // this checks that the bar catches up with the list by itself.
    QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(area->viewport(), &wheel);
    ASSERT_TRUE(EventWait::Until([&] { return ListState().nPos > 0; }));
    EXPECT_TRUE(EventWait::Until([&] { return BarFollowsList(); }));

    // EnsureVisible scrolls the list from code, and the bar has to follow this change as well.
    dialog.list.EnsureVisible(150, FALSE);
    EXPECT_TRUE(EventWait::Until([&] { return ListState().nPos > 100 && BarFollowsList(); }));
}

TEST_F(ScrollSkinHostTest, AListWithNothingToScrollShowsNoBarUntilItOverflows) {
    Attach(3);
    // Three rows fit without scrolling, so waiting on Settled would only time out. Pumping for a
    // fixed time instead gives a wrongly shown bar the chance to appear.
    WindowProbe::ProcessEvents(100);  // time for the list's layout; no bar may come
    EXPECT_FALSE(bar().IsWindowVisible());
    EXPECT_FALSE(host->GetHorizontalBar().IsWindowVisible());
    EXPECT_EQ(InParent(dialog.list), CRect(0, 0, 300, 200));

    // Once the rows overflow, the bar appears and the list narrows to leave room for its strip.
    dialog.AddRows(200);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(InParent(dialog.list), CRect(0, 0, 285, 200));
}

TEST_F(ScrollSkinHostTest, WhatTheListTellsStillReachesTheDialog) {
    Attach(200);
    ASSERT_TRUE(Settled());
    // The list is cleared first, so only notices caused by the selection change are counted. The
    // list's parent is now the host, so a notice reaching the dialog shows that the host passes
    // notices on.
    dialog.listNotices.clear();
    dialog.list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_FALSE(dialog.listNotices.empty());
}

// The list's destruction takes the host with it at once, and the list goes
// back to the dialog, in the host's place.
TEST_F(ScrollSkinHostTest, TheHostGoesWithItsList) {
    Attach(200);
    // Only the list is destroyed here. The host must already be gone, and the list must have been
    // back in the dialog, at the host's rectangle, when its own OnDestroy ran.
    dialog.list.DestroyWindow();
    EXPECT_FALSE(HandleTable::IsLive(hostHandle));
    EXPECT_EQ(dialog.list.parentAtDestroy, &dialog);
    EXPECT_EQ(dialog.list.placeAtDestroy, CRect(10, 10, 310, 210));
}

TEST_F(ScrollSkinHostTest, TheHostGoesWithTheDialog) {
    Attach(200);
    // Destroying the dialog takes down both the host and the list inside it.
    dialog.DestroyWindow();
    EXPECT_FALSE(HandleTable::IsLive(hostHandle));
    EXPECT_FALSE(HandleTable::IsLive(dialog.list.m_hWnd));
}

// Where the host puts the list and its bars, by the list's styles, rows and
// width: the border moves to the host, a left scroll bar and its corner go
// left, and a bar the style keeps is enabled only while the list scrolls.
struct HostCase {
    const char* name;
    DWORD style;
    DWORD exStyle;
    int rows;
    int columnWidth;
    // The expected rectangle of the list, in the host's client coordinates.
    CRect list;
    CRect vertical;  // empty: hidden
    // Checked only when the vertical bar is expected to be shown.
    bool verticalEnabled;
    // The expected rectangle of the horizontal bar; an empty rectangle means hidden.
    CRect horizontal;
    // Compared with GetCorner. The test samples the corner square at the bottom right for 2 and at
    // the bottom left for 1.
    int corner;
};

// gtest prints each case by its name alone, which keeps failure messages short.
void PrintTo(const HostCase& c, std::ostream* out) { *out << c.name; }

// A border takes 1 pixel on each side, a client edge 2, and both together 3. For Border, the list
// is (1,1)-(284,199) and the 15-pixel bar (284,1)-(299,199). A 400-wide column does not fit in
// 285, so a 15-pixel horizontal bar takes the bottom edge: 200 - 15 = 185.
const HostCase kHostCases[] = {
    {"LongList", 0, 0, 200, 250, {0, 0, 285, 200}, {285, 0, 300, 200}, true, {}, 0},
    {"ShortList", 0, 0, 3, 250, {0, 0, 300, 200}, {}, false, {}, 0},
    {"Border", WS_BORDER, 0, 200, 250, {1, 1, 284, 199}, {284, 1, 299, 199}, true, {}, 0},
    {"ClientEdge", 0, WS_EX_CLIENTEDGE, 200, 250, {2, 2, 283, 198}, {283, 2, 298, 198}, true, {}, 0},
    {"BorderAndEdge", WS_BORDER, WS_EX_CLIENTEDGE, 200, 250, {3, 3, 282, 197}, {282, 3, 297, 197}, true, {}, 0},
    {"LeftBar", 0, WS_EX_LEFTSCROLLBAR, 200, 250, {15, 0, 300, 200}, {0, 0, 15, 200}, true, {}, 0},
    {"Wide", 0, 0, 200, 400, {0, 0, 285, 185}, {285, 0, 300, 185}, true, {0, 185, 285, 200}, 2},
    {"WideLeftBar", 0, WS_EX_LEFTSCROLLBAR, 200, 400, {15, 0, 300, 185}, {0, 0, 15, 185}, true, {15, 185, 300, 200}, 1},
    {"KeptBarOfAShortList", WS_VSCROLL, 0, 3, 250, {0, 0, 285, 200}, {285, 0, 300, 200}, false, {}, 0},
};

class ScrollSkinHostStyleTest : public ScrollSkinHostTest, public testing::WithParamInterface<HostCase> {
protected:
    static QColor SkinPixel(const CBitmap& skin, int column, int row) {
        // The skin is cut into 15-pixel cells. This reads the centre pixel, at offset 7, of the
        // cell at the given column and row.
        return CBitmap::ImageOf(skin)->pixelColor(column * 15 + 7, row * 15 + 7);
    }
    // Renders the host widget to an image and reads one pixel in host client coordinates.
    QColor HostPixel(CPoint at) const { return host->GetWidget()->grab().toImage().pixelColor(at.x, at.y); }
};

TEST_P(ScrollSkinHostStyleTest, PlacesTheListItsBarsAndItsBorder) {
    const HostCase& c = GetParam();
    // The styles and column width are set on the list before attaching, so the host sees them when
    // it is made.
    ASSERT_TRUE(dialog.Open(c.rows));
    dialog.list.SetColumnWidth(0, c.columnWidth);
    dialog.list.ModifyStyle(0, c.style);
    dialog.list.ModifyStyleEx(0, c.exStyle);
    host = AttachSkinScroll(&dialog.list, dialog.skin);
    ASSERT_NE(host, nullptr);
    CBitmapScrollBar& vertical = host->GetVerticalBar();
    CBitmapScrollBar& horizontal = host->GetHorizontalBar();
    // The result of the wait is not asserted; the exact checks below report any mismatch.
    EventWait::Until([&] {
        return InParent(dialog.list) == c.list && (vertical.IsWindowVisible() != FALSE) == !c.vertical.IsRectEmpty() &&
               (horizontal.IsWindowVisible() != FALSE) == !c.horizontal.IsRectEmpty();
    });
    EXPECT_EQ(InParent(*host), CRect(10, 10, 310, 210));
    EXPECT_EQ(host->GetStyle() & WS_BORDER, c.style & WS_BORDER);
    EXPECT_EQ(host->GetExStyle() & WS_EX_CLIENTEDGE, c.exStyle & WS_EX_CLIENTEDGE);
    // The border and client edge move from the list to the host, so the list keeps neither.
    EXPECT_EQ(dialog.list.GetStyle() & WS_BORDER, 0u);
    EXPECT_EQ(dialog.list.GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    EXPECT_EQ(InParent(dialog.list), c.list);
    ASSERT_EQ(vertical.IsWindowVisible() != FALSE, !c.vertical.IsRectEmpty());
    if (!c.vertical.IsRectEmpty()) {
        EXPECT_EQ(InParent(vertical), c.vertical);
        EXPECT_EQ(vertical.IsWindowEnabled() != FALSE, c.verticalEnabled);
    }
    ASSERT_EQ(horizontal.IsWindowVisible() != FALSE, !c.horizontal.IsRectEmpty());
    if (!c.horizontal.IsRectEmpty()) {
        EXPECT_EQ(InParent(horizontal), c.horizontal);
    }
    EXPECT_EQ(host->GetCorner(), c.corner);
    // The corner square's cell, and the border's outer line.
    const std::map<int, std::pair<CPoint, int>> corners{{2, {CPoint(292, 192), 0}}, {1, {CPoint(7, 192), 1}}};
    if (const auto square = corners.find(c.corner); square != corners.end()) {
        EXPECT_EQ(HostPixel(square->second.first), SkinPixel(dialog.skin, 7, square->second.second));
    }
    // A WS_BORDER outer line is black, and a client edge alone gives grey. x = 0 at mid-height
    // samples the outermost pixel column.
    const QColor outerLine = (c.style & WS_BORDER) ? QColor(0, 0, 0) : QColor(160, 160, 160);
    if ((c.style & WS_BORDER) || (c.exStyle & WS_EX_CLIENTEDGE)) {
        EXPECT_EQ(HostPixel(CPoint(0, 100)), outerLine);
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, ScrollSkinHostStyleTest, testing::ValuesIn(kHostCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollSkinHostTest, OnlyAWindowThatScrollsGetsAHost) {
    // Zero rows are enough here, since only the dialog and the skin are used.
    ASSERT_TRUE(dialog.Open(0));
    CWnd plain;
    ASSERT_TRUE(plain.Create(nullptr, L"", WS_CHILD, CRect(0, 0, 50, 50), &dialog, 500));
    // A plain child window with no scroll styles gets no host, and neither does a null window.
    EXPECT_EQ(AttachSkinScroll(&plain, dialog.skin), nullptr);
    EXPECT_EQ(AttachSkinScroll(nullptr, dialog.skin), nullptr);
}

}  // namespace
