/*
 * Checks CPaint drawing a skin's frame bitmap onto a window. SkinnedWnd fills its client area red,
 * then draws either the whole picture or only its frame, optionally the caption text, and applies
 * dialog mode on every paint. Tests compare pixels of the grabbed window with pixels of
 * BK_Window.bmp, loaded from the skin that SetUp copies into the program folder.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "CPaint.h"
#include "CPaintDC.h"
#include "CWnd.h"
#include "SkinTestSupport.h"
#include "WindowProbe.h"

namespace {

// Any pixel still pure red after painting was not drawn by CPaint.
constexpr COLORREF BACKGROUND = RGB(255, 0, 0);

// A window painted as the skinned windows paint themselves.
class SkinnedWnd : public CWnd {
public:
    CPaint painter;
    bool frameOnly = false;
    bool withTitle = false;

protected:
    void OnPaint() override {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, BACKGROUND);
        if (frameOnly)
            painter.DrawFrameBitmap(&dc, client);
        else
            painter.DrawWindowBitmap(&dc, client);
        if (withTitle) painter.DrawTitleText(&dc, this);
        painter.SetDlgMode(this);
    }
};

class PaintTest : public testing::Test {
protected:
    void SetUp() override {
        CopySkinToProgramFolder();
        picture = SkinImage("BK_Window.bmp");
    }
    // The mode and the bitmap are set before the window is created and grabbed.
    QImage Show(int width, int height, bool frameOnly = false) {
        window.frameOnly = frameOnly;
        window.painter.SetFrameBitmap(L"Skin\\Default\\BK_Window.bmp");
        EXPECT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0));
        return window.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    SkinnedWnd window;
    QImage picture;
};

// A window pixel and the picture pixel it must equal.
struct Place {
    QPoint shown;
    QPoint inPicture;
};

TEST_F(PaintTest, FramePictureIsStretchedInNineParts) {
    // BK_Window.bmp: 64 x 64, edges 2 left and right, 27 at the top, 2 at the bottom.
    for (const QSize size : {QSize(64, 64), QSize(300, 200)}) {
        SCOPED_TRACE(size.width());
        const QImage shown = Show(size.width(), size.height());
        const int right = size.width() - 1, bottom = size.height() - 1;
        // For 300 × 200, right is 299 and bottom is 199, and the four corners map to the picture's
        // corners. y 10 and 26 lie inside the 27-pixel top edge, so those rows are sampled at the
        // same y as the picture.
        const std::vector<Place> places{
            {{0, 0}, {0, 0}},           {{right, 0}, {63, 0}},           {{0, bottom}, {0, 63}},
            {{right, bottom}, {63, 63}}, {{0, bottom / 2}, {0, 40}},      {{right / 2, 10}, {32, 10}},
            {{right / 2, 26}, {32, 26}}, {{right / 2, bottom / 2}, {32, 45}}, {{right / 2, bottom}, {32, 63}},
        };
        for (const Place& p : places)
            EXPECT_EQ(shown.pixel(p.shown), picture.pixel(p.inPicture)) << p.shown.x() << "," << p.shown.y();
        // The window is destroyed so the next size can be created afresh.
        window.DestroyWindow();
    }
}

TEST_F(PaintTest, FrameOnlyLeavesTheMiddleToTheWindow) {
    const QImage shown = Show(300, 200, true);
    // In frame-only mode the middle keeps the red fill. The top band at (150, 10) and the right
    // edge at (299, 100) still come from the picture.
    EXPECT_EQ(shown.pixel(150, 100), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(150, 10), picture.pixel(32, 10));
    EXPECT_EQ(shown.pixel(299, 100), picture.pixel(63, 40));
}

TEST_F(PaintTest, TitleTextIsWhiteInTheTitleBand) {
    window.withTitle = true;
    window.painter.SetFrameBitmap(L"Skin\\Default\\BK_Window.bmp");
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"Vekora 标题", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    const QImage shown = window.GetWidget()->grab().toImage();
    // The band is blue: only the text's glyphs bring red into it.
    int glyph = 0;
    // Every pixel in the top 26 rows with red above 200 is counted, and more than 20 means glyphs
    // were drawn. Column 8 must have none, so the text starts further right.
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 300; ++x) glyph += shown.pixelColor(x, y).red() > 200;
    EXPECT_GT(glyph, 20);
    int leftOfText = 0;
    for (int y = 0; y < 26; ++y) leftOfText += shown.pixelColor(8, y).red() > 200;
    EXPECT_EQ(leftOfText, 0);
}

TEST_F(PaintTest, MissingPicturePaintsNothing) {
    window.painter.SetFrameBitmap(L"Skin\\Default\\NoSuchPicture.bmp");
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 80), nullptr, 0));
    const QImage shown = window.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // With the picture missing, both the corner and the middle keep the red fill.
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(50, 40), qRgb(255, 0, 0));
}

TEST_F(PaintTest, DialogModeDropsTheSystemCaption) {
    window.painter.SetFrameBitmap(L"Skin\\Default\\BK_Window.bmp");
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP | WS_CAPTION, CRect(0, 0, 100, 80), nullptr, 0));
    window.painter.SetDlgMode(&window);
    // The window is created with WS_CAPTION, and the bit is gone after SetDlgMode.
    EXPECT_EQ(window.GetStyle() & WS_CAPTION, 0u);
}

}  // namespace
