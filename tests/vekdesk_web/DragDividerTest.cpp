// The drag divider: its shape, its range, the guide and the move it reports,
// driven by mouse drags.
#include <gtest/gtest.h>

#include <QWidget>

#include "common/CDragDivider.h"
#include "DragGuideOverlay.h"
#include "WindowProbe.h"

namespace {

class MoveRecorder : public CWnd {
public:
    std::vector<NMDIVIDERMOVE> moves;
    std::vector<WPARAM> ids;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SPLITTER_MOVED) {
            moves.push_back(*reinterpret_cast<const NMDIVIDERMOVE*>(lParam));
            ids.push_back(wParam);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class DragDividerTest : public testing::Test {
protected:
    void SetUp() override {
        parent_.CreateEx(0, L"", L"", WS_POPUP | WS_VISIBLE, CRect(100, 100, 900, 700), nullptr, 0);
    }
    void TearDown() override {
        divider_.DestroyWindow();
        parent_.DestroyWindow();
    }
    void MakeVertical() {
        ASSERT_TRUE(divider_.Create(WS_CHILD | WS_VISIBLE, CRect(400, 50, 420, 450), &parent_, 9214));
    }
    CRect InParent(CWnd& window) {
        CRect rect;
        window.GetWindowRect(&rect);
        parent_.ScreenToClient(&rect);
        return rect;
    }
    // Presses in the bar, moves by `dx`, `dy` and releases there.
    void Drag(int dx, int dy) {
        WindowProbe::LeftPress(&divider_, 2, 100);
        WindowProbe::MouseMoveTo(&divider_, 2 + dx, 100 + dy, Qt::LeftButton);
        WindowProbe::LeftRelease(&divider_, 2 + dx, 100 + dy);
    }
    DragGuideOverlay* Guide() { return parent_.GetWidget()->findChild<DragGuideOverlay*>(); }

    MoveRecorder parent_;
    CDragDivider divider_;
};

TEST_F(DragDividerTest, TakesItsKindFromTheRectangleAndIsFivePixelsThick) {
    struct Case {
        CRect rect;
        int type;
        CRect made;
    };
    const Case cases[] = {
        {CRect(10, 10, 210, 30), CDragDivider::TYPE_HORIZONTAL, CRect(10, 10, 210, 15)},
        {CRect(10, 10, 30, 210), CDragDivider::TYPE_VERTICAL, CRect(10, 10, 15, 210)},
        {CRect(10, 10, 30, 30), CDragDivider::TYPE_HORIZONTAL, CRect(10, 10, 30, 15)},
    };
    for (const Case& c : cases) {
        CDragDivider divider;
        ASSERT_TRUE(divider.Create(WS_CHILD | WS_VISIBLE, c.rect, &parent_, 9212));
        EXPECT_EQ(divider.m_type, c.type);
        EXPECT_EQ(InParent(divider), c.made);
        EXPECT_TRUE(divider.GetStyle() & SS_NOTIFY);
        // It cannot move until it is given a range.
        const int middle = 12;  // the middle of each bar along its axis
        EXPECT_EQ(divider.m_min, middle);
        EXPECT_EQ(divider.m_max, middle);
        divider.DestroyWindow();
    }
}

TEST_F(DragDividerTest, ReportsHowFarItMovedWithinItsRange) {
    struct Case {
        int dx;
        int delta;
    };
    const Case cases[] = {{-300, -200}, {-30, -30}, {0, 0}, {30, 30}, {120, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        MakeVertical();
        EXPECT_EQ(divider_.SetRange(200, 50), 402);
        Drag(c.dx, 0);
        ASSERT_EQ(parent_.moves.size(), 1u);
        const NMDIVIDERMOVE& move = parent_.moves.back();
        EXPECT_EQ(move.delta, c.delta);
        EXPECT_EQ(move.hdr.hwndFrom, divider_.GetSafeHwnd());
        EXPECT_EQ(move.hdr.idFrom, 9214u);
        EXPECT_EQ(move.hdr.code, DVN_MOVED);
        EXPECT_EQ(parent_.ids.back(), 9214u);
        EXPECT_EQ(InParent(divider_), CRect(400 + c.delta, 50, 405 + c.delta, 450));
        parent_.moves.clear();
        divider_.DestroyWindow();
    }
}

TEST_F(DragDividerTest, CannotMoveBeforeItHasARange) {
    MakeVertical();
    Drag(-100, 0);
    ASSERT_EQ(parent_.moves.size(), 1u);
    EXPECT_EQ(parent_.moves.back().delta, 0);
    EXPECT_EQ(InParent(divider_), CRect(400, 50, 405, 450));
}

TEST_F(DragDividerTest, HorizontalBarMovesUpAndDown) {
    ASSERT_TRUE(divider_.Create(WS_CHILD | WS_VISIBLE, CRect(50, 300, 450, 320), &parent_, 9213));
    EXPECT_EQ(divider_.SetRange(50, 100), 302);
    WindowProbe::LeftPress(&divider_, 100, 2);
    WindowProbe::MouseMoveTo(&divider_, 100, 302, Qt::LeftButton);
    WindowProbe::LeftRelease(&divider_, 100, 302);
    ASSERT_EQ(parent_.moves.size(), 1u);
    EXPECT_EQ(parent_.moves.back().delta, 100);
    EXPECT_EQ(InParent(divider_), CRect(50, 400, 450, 405));
}

TEST_F(DragDividerTest, GuideFollowsTheMouseInsideTheWindowAndGoesOnRelease) {
    MakeVertical();
    divider_.SetRange(200, 50);
    CRect bar;
    divider_.GetWindowRect(&bar);
    WindowProbe::LeftPress(&divider_, 2, 100);
    ASSERT_NE(Guide(), nullptr);
    const int middle = bar.left + 2;
    EXPECT_EQ(Guide()->Lines(), (std::vector<QLine>{QLine(middle - 1, bar.top, middle - 1, bar.bottom - 1),
                                                    QLine(middle + 1, bar.top, middle + 1, bar.bottom - 1)}));
    WindowProbe::MouseMoveTo(&divider_, -500, 100, Qt::LeftButton);
    const int leftmost = middle - 200;
    EXPECT_EQ(divider_.m_x, leftmost);
    EXPECT_EQ(Guide()->Lines(), (std::vector<QLine>{QLine(leftmost - 1, bar.top, leftmost - 1, bar.bottom - 1),
                                                    QLine(leftmost + 1, bar.top, leftmost + 1, bar.bottom - 1)}));
    WindowProbe::LeftRelease(&divider_, -500, 100);
    WindowProbe::ProcessEvents();
    EXPECT_EQ(Guide(), nullptr);
}

TEST_F(DragDividerTest, SetPositionClampsToTheRange) {
    MakeVertical();
    divider_.SetRange(200, 50);
    CPoint origin(0, 0);
    parent_.ClientToScreen(&origin);
    divider_.SetPosition(500, 10);
    EXPECT_EQ(divider_.m_x, origin.x + 452);
    divider_.SetPosition(-10, 10);
    EXPECT_EQ(divider_.m_x, origin.x + 390);
}

TEST_F(DragDividerTest, ChangesTheEdgeItIsTold) {
    struct Case {
        int delta;
        DWORD align;
        CRect expected;
    };
    const Case cases[] = {
        {30, CDragDivider::EDGE_RIGHT, CRect(100, 100, 330, 300)},
        {30, CDragDivider::EDGE_LEFT, CRect(70, 100, 300, 300)},
        {-30, CDragDivider::EDGE_RIGHT, CRect(100, 100, 270, 300)},
        {30, CDragDivider::EDGE_BOTTOM, CRect(100, 100, 300, 330)},
        {30, CDragDivider::EDGE_TOP, CRect(100, 70, 300, 300)},
    };
    for (const Case& c : cases) {
        CWnd pane;
        pane.CreateEx(0, L"", L"", WS_CHILD | WS_VISIBLE, CRect(100, 100, 300, 300), &parent_, 1);
        if (c.align <= CDragDivider::EDGE_LEFT)
            CDragDivider::ChangeWidth(&pane, c.delta, c.align);
        else
            CDragDivider::ChangeHeight(&pane, c.delta, c.align);
        EXPECT_EQ(InParent(pane), c.expected);
        pane.DestroyWindow();
    }
}

}  // namespace
