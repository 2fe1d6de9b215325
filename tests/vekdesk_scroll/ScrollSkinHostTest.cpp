#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QWheelEvent>

#include "common/CScrollSkinHost.h"
#include "EventWait.h"
#include "HandleTable.h"
#include "ScrollArea.h"
#include "ScrollTestDialog.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

namespace {

using Part = CBitmapScrollBar::Part;

// A report list 300 x 200 with skinned bars attached.
class ScrollSkinHostTest : public testing::Test {
protected:
    void Attach(int rows) {
        ASSERT_TRUE(dialog.Open(rows));
        host = AttachSkinScroll(&dialog.list, dialog.skin);
        ASSERT_NE(host, nullptr);
        hostHandle = host->m_hWnd;
    }
    SCROLLINFO ListState() {
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        EXPECT_TRUE(ScrollArea::GetInfo(dialog.list.m_hWnd, SB_VERT, &info));
        return info;
    }
    int LastPosition() {
        const SCROLLINFO info = ListState();
        return info.nMax - static_cast<int>(info.nPage) + 1;
    }
    CBitmapScrollBar& bar() { return host->GetVerticalBar(); }
    bool BarFollowsList() {
        const SCROLLINFO list = ListState();
        const SCROLLINFO& own = bar().Info();
        return own.nPos == list.nPos && own.nMax == list.nMax && own.nPage == list.nPage;
    }
    // Waits until the list has laid its rows out and the bar shows its state.
    bool Settled() {
        return EventWait::Until([&] { return bar().IsWindowVisible() && ListState().nPage > 1 && BarFollowsList(); });
    }
    CRect InParent(CWnd& window) {
        CRect rect;
        window.GetWindowRect(&rect);
        window.GetParent()->ScreenToClient(&rect);
        return rect;
    }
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
    EXPECT_EQ(InParent(*host), CRect(10, 10, 310, 210));
    EXPECT_EQ(dialog.list.GetParent(), host);
    EXPECT_EQ(host->GetBarWidth(), 15);
    EXPECT_EQ(InParent(bar()), CRect(285, 0, 300, 200));
    EXPECT_EQ(InParent(dialog.list), CRect(0, 0, 285, 200));
    EXPECT_FALSE(host->GetHorizontalBar().IsWindowVisible());
    EXPECT_EQ(host->GetCorner(), 0);
    EXPECT_EQ(bar().Info().nPos, 0);
    EXPECT_EQ(bar().Info().nMax, 199);
}

TEST_F(ScrollSkinHostTest, ArrowsPagesAndTheThumbScrollTheList) {
    Attach(200);
    ASSERT_TRUE(Settled());
    const int page = static_cast<int>(ListState().nPage);

    ClickBar(bar().PartRect(Part::PART_SECOND_ARROW).CenterPoint());
    EXPECT_EQ(ListState().nPos, 1);
    ClickBar(bar().PartRect(Part::PART_PAGE_AFTER).CenterPoint());
    EXPECT_EQ(ListState().nPos, 1 + page);
    EXPECT_EQ(bar().Info().nPos, 1 + page);
    ClickBar(bar().PartRect(Part::PART_FIRST_ARROW).CenterPoint());
    EXPECT_EQ(ListState().nPos, page);

    const CPoint thumb = bar().PartRect(Part::PART_THUMB).CenterPoint();
    WindowProbe::LeftPress(&bar(), thumb.x, thumb.y);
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
    QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(area->viewport(), &wheel);
    ASSERT_TRUE(EventWait::Until([&] { return ListState().nPos > 0; }));
    EXPECT_TRUE(EventWait::Until([&] { return BarFollowsList(); }));

    dialog.list.EnsureVisible(150, FALSE);
    EXPECT_TRUE(EventWait::Until([&] { return ListState().nPos > 100 && BarFollowsList(); }));
}

TEST_F(ScrollSkinHostTest, AListWithNothingToScrollShowsNoBarUntilItOverflows) {
    Attach(3);
    WindowProbe::ProcessEvents(100);  // time for the list's layout; no bar may come
    EXPECT_FALSE(bar().IsWindowVisible());
    EXPECT_FALSE(host->GetHorizontalBar().IsWindowVisible());
    EXPECT_EQ(InParent(dialog.list), CRect(0, 0, 300, 200));

    dialog.AddRows(200);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(InParent(dialog.list), CRect(0, 0, 285, 200));
}

TEST_F(ScrollSkinHostTest, WhatTheListTellsStillReachesTheDialog) {
    Attach(200);
    ASSERT_TRUE(Settled());
    dialog.listNotices.clear();
    dialog.list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_FALSE(dialog.listNotices.empty());
}

TEST_F(ScrollSkinHostTest, TheHostGoesWithItsList) {
    Attach(200);
    dialog.list.DestroyWindow();
    EXPECT_TRUE(EventWait::Until([&] { return !HandleTable::IsLive(hostHandle); }));
}

TEST_F(ScrollSkinHostTest, OnlyAWindowThatScrollsGetsAHost) {
    ASSERT_TRUE(dialog.Open(0));
    CWnd plain;
    ASSERT_TRUE(plain.Create(nullptr, L"", WS_CHILD, CRect(0, 0, 50, 50), &dialog, 500));
    EXPECT_EQ(AttachSkinScroll(&plain, dialog.skin), nullptr);
    EXPECT_EQ(AttachSkinScroll(nullptr, dialog.skin), nullptr);
}

TEST_F(ScrollSkinHostTest, ScreenshotOfAListWithTheSkinnedBar) {
    Attach(200);
    ASSERT_TRUE(Settled());
    ClickBar(bar().PartRect(Part::PART_PAGE_AFTER).CenterPoint());
    WindowProbe::MouseMoveTo(&bar(), 7, bar().PartRect(Part::PART_THUMB).CenterPoint().y, Qt::NoButton);
    WindowProbe::ProcessEvents();
    const auto path = TestProgramFolder::Path().parent_path() / "vek-skinned-scroll.png";
    EXPECT_TRUE(WindowProbe::SaveAsPng(&dialog, QString::fromStdString(path.string())));
}

}  // namespace
