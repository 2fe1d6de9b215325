#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <filesystem>

#include "CBitmap.h"
#include "CClientDC.h"
#include "CDC.h"
#include "CFont.h"
#include "CPaintDC.h"
#include "CRgn.h"
#include "DemoDialog.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

namespace {

// Paints fixed shapes, to check what the DC calls put on the screen.
class ShapesWnd : public CWnd {
protected:
    void OnPaint() override {
        CPaintDC dc(this);
        dc.FillSolidRect(0, 0, 100, 100, RGB(255, 0, 0));
        dc.FillSolidRect(10, 10, 20, 20, RGB(0, 0, 255));
        TRIVERTEX v[2];
        v[0].x = 40, v[0].y = 0, v[0].Red = 0, v[0].Green = 0, v[0].Blue = 0;
        v[1].x = 80, v[1].y = 10, v[1].Red = 0xFF00, v[1].Green = 0xFF00, v[1].Blue = 0xFF00;
        GRADIENT_RECT r;
        dc.GradientFill(v, 2, &r, 1, GRADIENT_FILL_RECT_H);
    }
};

QImage Grab(CWnd& window) { return window.GetWidget()->grab().toImage(); }

}  // namespace

TEST(PaintingTest, DcCallsReachTheScreen) {
    ShapesWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    const QImage image = Grab(window);
    EXPECT_EQ(image.pixelColor(5, 50), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(15, 15), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(40, 5), QColor(0, 0, 0));
    EXPECT_GT(image.pixelColor(79, 5).red(), 240);
    EXPECT_EQ(image.pixelColor(60, 5).red(), image.pixelColor(60, 5).green());
}

TEST(PaintingTest, TextExtentsComeFromTheSelectedFont) {
    ShapesWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CClientDC dc(&window);
    CFont small, large;
    small.CreatePointFont(90, L"宋体");
    large.CreatePointFont(180, L"宋体");
    dc.SelectObject(&small);
    const CSize a = dc.GetTextExtent(CString(L"呼叫请求来自"));
    dc.SelectObject(&large);
    const CSize b = dc.GetTextExtent(CString(L"呼叫请求来自"));
    EXPECT_GT(a.cx, 0);
    EXPECT_GT(b.cx, a.cx * 3 / 2);
    CRect calc(0, 0, 50, 0);
    dc.DrawText(CString(L"呼叫请求来自 呼叫请求来自"), &calc, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_LE(calc.Width(), 50);
    EXPECT_GT(calc.Height(), b.cy);
}

TEST(PaintingTest, RegionShapesTheWindow) {
    ShapesWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    CRgn region;
    region.CreateRoundRectRgn(0, 0, 101, 101, 20, 20);
    window.SetWindowRgn(region, TRUE);
    EXPECT_FALSE(window.GetWidget()->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(window.GetWidget()->mask().contains(QPoint(50, 50)));
}

TEST(PaintingTest, DialogPaintsItsSkinCaptionOverAWhiteClient) {
    const auto skin = std::filesystem::path(VEK_SOURCE_DIR_FOR_TESTS) / "Skin";
    std::filesystem::copy(skin, TestProgramFolder::Path() / "Skin", std::filesystem::copy_options::recursive);
    DemoDialog dialog;
    ASSERT_TRUE(dialog.Create(DemoDialog::IDD));
    dialog.ShowWindow(SW_SHOW);
    WindowProbe::ProcessEvents();
    const QImage image = Grab(dialog);
    ASSERT_EQ(image.size(), QSize(360, 220));
    // The caption band comes from the skin picture, the client is white.
    EXPECT_NE(image.pixelColor(200, 5), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(5, 200), QColor(255, 255, 255));
    dialog.DestroyWindow();
}
