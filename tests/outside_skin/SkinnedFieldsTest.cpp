#include <gtest/gtest.h>

#include "SkinTestSupport.h"

namespace {

using SkinnedFieldsTest = SkinTest;

TEST_F(SkinnedFieldsTest, TransparentStaticDrawsItsTextOverTheParent) {
    dialog.label.SetTextColor(RGB(255, 255, 0));
    const QImage shown = Shown();
    int text = 0, ground = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 100; x < 200; ++x) {
            const QColor c = shown.pixelColor(x, y);
            text += c.red() > 200 && c.green() > 200 && c.blue() < 80;
            ground += c == QColor(0, 128, 0);
        }
    EXPECT_GT(text, 10);
    EXPECT_GT(ground, 100 * 20 / 2);
}

TEST_F(SkinnedFieldsTest, ComboBoxDrawsBorderFieldAndArrowFrames) {
    dialog.combo.AddString(L"离开");
    dialog.combo.SetCurSel(0);
    dialog.combo.LoadInfo(L"combo", RGB(0x97, 0xAF, 0xD3));
    const QImage arrow = SkinImage("combo.bmp");
    QImage shown = Shown();
    // 126 x 19 at (100, 40): border, white field, the 17-pixel arrow at the right inside the border.
    EXPECT_EQ(shown.pixel(100, 40), qRgb(0x97, 0xAF, 0xD3));
    EXPECT_EQ(shown.pixel(225, 58), qRgb(0x97, 0xAF, 0xD3));
    EXPECT_EQ(shown.pixel(190, 49), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(225 - 17, 41 + 8), arrow.pixel(0, 8));
    EXPECT_EQ(dialog.combo.CurrentFrame(), SkinStrip::NORMAL);
    dialog.combo.EnableWindow(FALSE);
    shown = Shown();
    EXPECT_EQ(shown.pixel(225 - 17, 41 + 8), arrow.pixel(3 * 17, 8));
    EXPECT_EQ(dialog.combo.CurrentFrame(), SkinStrip::DISABLED);
}

TEST_F(SkinnedFieldsTest, EditTakesItsBorderColour) {
    dialog.edit.SetBorderColor(RGB(0xAE, 0xA9, 0xA6));
    const QImage shown = Shown();
    EXPECT_EQ(shown.pixel(100, 80), qRgb(0xAE, 0xA9, 0xA6));
    EXPECT_EQ(shown.pixel(170, 70), qRgb(0xAE, 0xA9, 0xA6));
    EXPECT_EQ(shown.pixel(230, 80), qRgb(255, 255, 255));
}

}  // namespace
