// The main window's size rule, its first placement and the gradient of the
// lines under its tab row, as tables.
#include <gtest/gtest.h>

#include "common/GradientLine.h"
#include "main/DeskLayout.h"

namespace {

TEST(DeskLayout, WindowSizeFollowsTheWorkArea) {
    struct SizeCase {
        CRect workArea;
        int screenHeight;
        CSize expected;
    };
    const SizeCase cases[] = {
        {CRect(0, 0, 1280, 1000), 1080, CSize(1280, 1000)},
        // A 768-pixel screen keeps the work area's height below the task bar.
        {CRect(0, 0, 1024, 738), 768, CSize(1024, 738)},
        {CRect(0, 0, 800, 600), 1080, CSize(1024, 768)},
        {CRect(0, 30, 1920, 1080), 1080, CSize(1920, 1050)},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.workArea.Width() << "x" << c.workArea.Height() << " on " << c.screenHeight);
        EXPECT_EQ(DeskLayout::WindowSize(c.workArea, c.screenHeight), c.expected);
    }
}

TEST(DeskLayout, FirstPlacementLiesInsideTheWorkArea) {
    struct PlaceCase {
        CRect window;
        CRect workArea;
        CRect expected;
    };
    const PlaceCase cases[] = {
        {CRect(0, 0, 1280, 1000), CRect(0, 0, 1280, 1000), CRect(0, 0, 1280, 1000)},
        // Too large: cut to the work area.
        {CRect(0, 0, 1024, 768), CRect(0, 0, 800, 600), CRect(0, 0, 800, 600)},
        // Under a panel at the top: moved below it.
        {CRect(0, 0, 1920, 1050), CRect(0, 30, 1920, 1080), CRect(0, 30, 1920, 1080)},
        // Hanging off the right and bottom: moved back.
        {CRect(500, 400, 1524, 1168), CRect(0, 0, 1280, 1000), CRect(256, 232, 1280, 1000)},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.left << "," << c.window.top << " " << c.window.Width() << "x"
                                        << c.window.Height());
        EXPECT_EQ(DeskLayout::FitIntoWorkArea(c.window, c.workArea), c.expected);
    }
}

TEST(GradientLine, RunsFromTheFirstColourToTheSecondPerChannel) {
    struct ColourCase {
        int column;
        int columns;
        COLORREF expected;
    };
    const COLORREF from = 0xF29E56;
    const COLORREF to = 0xFAE4D2;
    const ColourCase cases[] = {
        {0, 100, from},
        {99, 100, to},
        // Half-way: each channel on its own (0x56..0xD2, 0x9E..0xE4, 0xF2..0xFA).
        {50, 101, RGB(0x56 + (0xD2 - 0x56) / 2, 0x9E + (0xE4 - 0x9E) / 2, 0xF2 + (0xFA - 0xF2) / 2)},
        {0, 1, from},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "/" << c.columns);
        EXPECT_EQ(GradientLine::ColourAt(from, to, c.column, c.columns), c.expected);
    }
    // Falling channels fall.
    EXPECT_EQ(GradientLine::ColourAt(RGB(200, 100, 0), RGB(100, 0, 0), 1, 3), RGB(150, 50, 0));
}

}  // namespace
