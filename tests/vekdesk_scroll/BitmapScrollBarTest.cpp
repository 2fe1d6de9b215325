/*
 * Drives a skinned vertical scroll bar inside ScrollTestDialog and checks its thickness, where its
 * arrows, page areas and thumb fall for a given scroll state, hit testing, presses, thumb
 * dragging, the hot part and GetScrollInfo. The fixture's Place creates and sizes the bar, gives
 * it dialog.skin and sets range 0..99, page 10, pos 0, the state most tests start from. Each
 * scroll request the bar sends is recorded in dialog.requests, and the bar's own position after it
 * shows what the bar did. BarGeometryTest places the bar again for each case and compares every
 * part's [from, to) span.
 */
#include <gtest/gtest.h>

#include <utility>

#include "ScrollTestDialog.h"
#include "WindowProbe.h"

namespace {

using Part = CBitmapScrollBar::Part;

// A vertical skinned bar on its own in a dialog that leaves its requests
// alone, so the bar moves itself.
class BitmapScrollBarTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Open(0));
        Place(100);
    }
    // Creates the bar only on the first call; later calls, as from BarGeometryTest, only resize
    // it, and every call resets the skin and the state.
    void Place(int length) {
        if (!bar().m_hWnd) {
            ASSERT_TRUE(bar().Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(330, 10, 350, 10 + length), &dialog,
                                     ScrollTestDialog::IDC_BAR));
        }
        // 20 wide is asked for, but the bar keeps the skin's cell size, 15, as
        // TakesTheCellSizeOfTheSkinAsItsThickness checks.
        bar().MoveWindow(330, 10, 20, length);
        bar().SetBitmap(dialog.skin);
        SetState(0, 99, 10, 0);
    }
    void SetState(int min, int max, UINT page, int pos) {
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = min;
        info.nMax = max;
        info.nPage = page;
        info.nPos = pos;
        bar().SetScrollInfo(&info);
    }
    CBitmapScrollBar& bar() { return dialog.bar; }
    std::pair<int, int> Span(Part part) {
        const CRect r = bar().PartRect(part);
        // An empty part rect becomes {0, 0}, which the geometry cases use for a part with no room.
        return r.IsRectEmpty() ? std::pair{0, 0} : std::pair{static_cast<int>(r.top), static_cast<int>(r.bottom)};
    }
    // x 7 lies inside the 15-wide bar.
    void PressAt(int y) { WindowProbe::LeftPress(&bar(), 7, y); }
    void MoveTo(int y) { WindowProbe::MouseMoveTo(&bar(), 7, y, Qt::LeftButton); }
    void ReleaseAt(int y) { WindowProbe::LeftRelease(&bar(), 7, y); }

    ScrollTestDialog dialog;
};

TEST_F(BitmapScrollBarTest, TakesTheCellSizeOfTheSkinAsItsThickness) {
    CRect place;
    bar().GetWindowRect(&place);
    dialog.ScreenToClient(&place);
    EXPECT_EQ(place, CRect(330, 10, 345, 110));
    EXPECT_EQ(bar().Cell(), 15);
}

// Parts along a bar `length` long with the state given, as [from, to) pairs;
// {0, 0} where a part has no room.
struct GeometryCase {
    const char* name;
    int length;
    int max;
    UINT page;
    int pos;
    std::pair<int, int> before, thumb, after, secondArrow;
};

class BarGeometryTest : public BitmapScrollBarTest, public testing::WithParamInterface<GeometryCase> {};

TEST_P(BarGeometryTest, PlacesItsParts) {
    const GeometryCase c = GetParam();
    Place(c.length);
    SetState(0, c.max, c.page, c.pos);
    // The first arrow takes one cell, 15, or half of a bar shorter than 30: 20 gives 10.
    EXPECT_EQ(Span(Part::PART_FIRST_ARROW), (std::pair{0, c.length < 30 ? c.length / 2 : 15})) << c.name;
    EXPECT_EQ(Span(Part::PART_PAGE_BEFORE), c.before) << c.name;
    EXPECT_EQ(Span(Part::PART_THUMB), c.thumb) << c.name;
    EXPECT_EQ(Span(Part::PART_PAGE_AFTER), c.after) << c.name;
    EXPECT_EQ(Span(Part::PART_SECOND_ARROW), c.secondArrow) << c.name;
}

// With free 63 over 90: pos 45 gives 45 * 63 / 90 = 31.5, taken as 31, so the thumb starts at 15 +
// 31 = 46; pos 90 gives 63, thumb from 78. A page of 1 would give 0.7, yet the thumb is 6 long.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarGeometryTest,
    testing::Values(
        // Track 70, thumb 10 x 70 / 100 = 7, free 63 over 90 positions.
        GeometryCase{"top", 100, 99, 10, 0, {0, 0}, {15, 22}, {22, 85}, {85, 100}},
        GeometryCase{"middle", 100, 99, 10, 45, {15, 46}, {46, 53}, {53, 85}, {85, 100}},
        GeometryCase{"last", 100, 99, 10, 90, {15, 78}, {78, 85}, {0, 0}, {85, 100}},
        GeometryCase{"smallest thumb", 100, 99, 1, 0, {0, 0}, {15, 21}, {21, 85}, {85, 100}},
        // Shorter than two cells: the arrows share the length, nothing between.
        GeometryCase{"short", 20, 99, 10, 0, {0, 0}, {0, 0}, {0, 0}, {10, 20}},
        // Nothing to scroll: the thumb fills the track and is not drawn.
        GeometryCase{"nothing to scroll", 100, 99, 100, 0, {0, 0}, {0, 0}, {15, 85}, {85, 100}},
        GeometryCase{"page beyond the range", 100, 9, 50, 0, {0, 0}, {0, 0}, {15, 85}, {85, 100}}),
    [](const testing::TestParamInfo<GeometryCase>& info) {
        // Spaces are replaced, as test names may hold none.
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(BitmapScrollBarTest, HitTestFollowsTheParts) {
    // The middle state: parts as in its geometry case, and y -1 and 100 fall outside the 100-long
    // bar.
    SetState(0, 99, 10, 45);
    const std::pair<int, Part> hits[] = {{-1, Part::PART_NONE},        {0, Part::PART_FIRST_ARROW},
                                         {14, Part::PART_FIRST_ARROW}, {15, Part::PART_PAGE_BEFORE},
                                         {45, Part::PART_PAGE_BEFORE}, {46, Part::PART_THUMB},
                                         {52, Part::PART_THUMB},       {53, Part::PART_PAGE_AFTER},
                                         {84, Part::PART_PAGE_AFTER},  {85, Part::PART_SECOND_ARROW},
                                         {99, Part::PART_SECOND_ARROW}, {100, Part::PART_NONE}};
    for (const auto& [y, part] : hits) EXPECT_EQ(bar().HitTest(CPoint(7, y)), part) << "y " << y;
}

TEST_F(BitmapScrollBarTest, OnePressSendsOneRequestAndTheBarMovesItself) {
    const struct {
        int y;
        WORD code;
        int pos;
    } presses[] = {{92, SB_LINEDOWN, 1}, {60, SB_PAGEDOWN, 11}, {5, SB_LINEUP, 10}, {17, SB_PAGEUP, 0}};
    for (const auto& press : presses) {
        dialog.requests.clear();
        const Part pressed = bar().HitTest(CPoint(7, press.y));
        PressAt(press.y);
        EXPECT_EQ(bar().PressedPart(), pressed);
        WindowProbe::ProcessEvents(300);  // held this long, no repeat may follow
        ReleaseAt(press.y);
        ASSERT_EQ(dialog.requests.size(), 1u) << press.y;
        EXPECT_EQ(dialog.requests[0].message, static_cast<UINT>(WM_VSCROLL));
        EXPECT_EQ(dialog.requests[0].code, press.code);
        EXPECT_EQ(dialog.requests[0].from, bar().m_hWnd);
        EXPECT_EQ(bar().Info().nPos, press.pos) << press.y;
        EXPECT_EQ(bar().PressedPart(), Part::PART_NONE);
    }
}

TEST_F(BitmapScrollBarTest, DraggingTheThumbStopsAtTheLastPositionAndEndsWithThumbPosition) {
    // 18 lies in the thumb, 15 to 22 at pos 0, so the press starts a drag.
    PressAt(18);
    EXPECT_TRUE(bar().IsDragging());
    MoveTo(18 + 35);  // 35 x 90 / 63 = 50
    ASSERT_FALSE(dialog.requests.empty());
    EXPECT_EQ(dialog.requests.back().code, SB_THUMBTRACK);
    EXPECT_EQ(dialog.requests.back().position, 50);
    // Far below the track the position clamps at 90, the last position for range 0..99 with page
    // 10.
    MoveTo(400);
    EXPECT_EQ(dialog.requests.back().code, SB_THUMBTRACK);
    EXPECT_EQ(dialog.requests.back().position, 90);
    EXPECT_EQ(bar().Info().nTrackPos, 90);
    const size_t tracked = dialog.requests.size();
    MoveTo(500);  // no new position, no request
    EXPECT_EQ(dialog.requests.size(), tracked);

    // Release ends the drag with the last tracked position, makes it the position and resets
    // nTrackPos to -1.
    ReleaseAt(500);
    EXPECT_FALSE(bar().IsDragging());
    EXPECT_EQ(dialog.requests.back().code, SB_THUMBPOSITION);
    EXPECT_EQ(dialog.requests.back().position, 90);
    EXPECT_EQ(bar().Info().nPos, 90);
    EXPECT_EQ(bar().Info().nTrackPos, -1);
}

TEST_F(BitmapScrollBarTest, TheMouseOverAPartMakesItHotUntilItLeaves) {
    // y 18 is on the thumb and 95 on the second arrow, 85 to 100.
    WindowProbe::MouseMoveTo(&bar(), 7, 18, Qt::NoButton);
    EXPECT_EQ(bar().HotPart(), Part::PART_THUMB);
    WindowProbe::MouseMoveTo(&bar(), 7, 95, Qt::NoButton);
    EXPECT_EQ(bar().HotPart(), Part::PART_SECOND_ARROW);
    bar().SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(bar().HotPart(), Part::PART_NONE);
}

TEST_F(BitmapScrollBarTest, AnswersItsScrollStateByTheMask) {
    SetState(0, 49, 5, 12);
    SCROLLINFO asked;
    // A marker value: fields outside the mask must stay as they were.
    asked.nMax = -7;
    bar().GetScrollInfo(&asked, SIF_POS | SIF_PAGE);
    EXPECT_EQ(asked.nPos, 12);
    EXPECT_EQ(asked.nPage, 5u);
    EXPECT_EQ(asked.nMax, -7);
    bar().GetScrollInfo(&asked, SIF_ALL);
    EXPECT_EQ(asked.nMax, 49);
    // Not dragging, the track position reads -1.
    EXPECT_EQ(asked.nTrackPos, -1);
}

}  // namespace
