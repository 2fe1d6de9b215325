/*
 * Checks skinned buttons against their bitmap strips. A strip holds four equal-width frames side
 * by side, and a control's grabbed picture is matched to a frame on every pixel that is not
 * magenta (255, 0, 255). The push-button cases run in order on one dialog, so each state starts
 * from the one before it. Also covered: a check box toggling, a press released elsewhere, a
 * missing skin falling back to plain text, icon mode and the hand cursor.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <vector>

#include "SkinTestSupport.h"

namespace {

constexpr int IDC_PUSH = SkinTestDialog::IDC_PUSH, IDC_CHECK = SkinTestDialog::IDC_CHECK;

class DefaultButtonTest : public SkinTest {
protected:
    // The frame of the strip whose opaque pixels the control shows, or -1.
    static int ShownFrame(CWnd& control, const QImage& strip) {
        const QImage shown = control.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The frame width is a quarter of the strip. A 240-pixel strip, for example, gives frames
        // 60 wide at x = 0, 60, 120 and 180.
        const int width = strip.width() / 4;
        for (int frame = 0; frame < 4; ++frame)
            if (SameOpaquePixels(shown, strip.copy(frame * width, 0, width, strip.height()))) return frame;
        return -1;
    }
    static bool SameOpaquePixels(const QImage& shown, const QImage& frame) {
        // The grab must be exactly the frame's size, or no frame matches and ShownFrame returns
        // -1.
        if (shown.size() != frame.size()) return false;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (frame.pixel(x, y) != qRgb(255, 0, 255) && frame.pixel(x, y) != shown.pixel(x, y)) return false;
        return true;
    }
};

struct FrameCase {
    const char* name;
    std::function<void(SkinTestDialog&)> act;
    int expectedFrame;
};

TEST_F(DefaultButtonTest, PushButtonShowsTheFrameOfItsState) {
    dialog.push.SetSkin(L"butDefault");
    const QImage strip = SkinImage("butDefault.bmp");
    const std::vector<FrameCase> cases{
        {"normal", [](SkinTestDialog&) {}, 0},
        {"hover", [](SkinTestDialog& d) { WindowProbe::MouseMoveTo(&d.push, 30, 10, Qt::NoButton); }, 1},
        {"pressed", [](SkinTestDialog& d) { WindowProbe::LeftPress(&d.push, 30, 10); }, 2},
        {"released and left",
         [](SkinTestDialog& d) {
             WindowProbe::LeftRelease(&d.push, 30, 10);
             // The release at (30, 10) is still over the button, so leaving is sent directly to
             // get back to frame 0.
             d.push.SendMessage(WM_MOUSELEAVE);
         },
         0},
        {"checked", [](SkinTestDialog& d) { d.push.SetCheck(BST_CHECKED); }, 2},
        {"disabled", [](SkinTestDialog& d) { d.push.EnableWindow(FALSE); }, 3},
    };
    // "Checked" shows frame 2 like "pressed", and "disabled" shows frame 3. CurrentFrame must
    // agree with the frame actually drawn.
    for (const FrameCase& c : cases) {
        c.act(dialog);
        EXPECT_EQ(ShownFrame(dialog.push, strip), c.expectedFrame) << c.name;
        EXPECT_EQ(dialog.push.CurrentFrame(), c.expectedFrame) << c.name;
    }
}

TEST_F(DefaultButtonTest, CheckBoxSkinTogglesAndSendsClicked) {
    dialog.check.SetSkin(L"check");
    const QImage strip = SkinImage("check.bmp");
    // Each click toggles the box: checked shows frame 2 and unchecked frame 0. Both clicks must
    // reach the dialog as BN_CLICKED from IDC_CHECK.
    WindowProbe::LeftClick(&dialog.check, 6, 6);
    EXPECT_EQ(dialog.check.GetCheck(), BST_CHECKED);
    EXPECT_EQ(ShownFrame(dialog.check, strip), 2);
    WindowProbe::LeftClick(&dialog.check, 6, 6);
    EXPECT_EQ(dialog.check.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(ShownFrame(dialog.check, strip), 0);
    const std::vector<std::pair<int, int>> clicked{{IDC_CHECK, BN_CLICKED}, {IDC_CHECK, BN_CLICKED}};
    EXPECT_EQ(dialog.commands, clicked);
}

TEST_F(DefaultButtonTest, PressReleasedOutsideIsNoClick) {
    dialog.push.SetSkin(L"butDefault");
    WindowProbe::LeftPress(&dialog.push, 30, 10);
    // The press is at x 30 and the release at x 150, and no command must be sent.
    WindowProbe::LeftRelease(&dialog.push, 150, 10);
    EXPECT_TRUE(dialog.commands.empty());
}

TEST_F(DefaultButtonTest, MissingSkinLeavesAWorkingButton) {
    dialog.push.SetSkin(L"noSuchSkin");
    dialog.push.SetWindowText(L"确定");
    dialog.push.SetTextColor(RGB(0, 0, 255));
    dialog.push.SetToolTipText(L"关闭");
    WindowProbe::LeftClick(&dialog.push, 30, 10);
    EXPECT_EQ(dialog.commands, (std::vector<std::pair<int, int>>{{IDC_PUSH, BN_CLICKED}}));
    const QImage shown = dialog.push.GetWidget()->grab().toImage();
    bool textDrawn = false;
    // Any strongly blue pixel with little red counts as text drawn in RGB(0, 0, 255). The search
    // stops at the first one found.
    for (int y = 0; y < shown.height() && !textDrawn; ++y)
        for (int x = 0; x < shown.width() && !textDrawn; ++x) textDrawn = shown.pixelColor(x, y).blue() > 200 &&
                                                                         shown.pixelColor(x, y).red() < 100;
    EXPECT_TRUE(textDrawn);
    EXPECT_EQ(dialog.push.GetWidget()->toolTip(), QString::fromWCharArray(L"关闭"));
}

TEST_F(DefaultButtonTest, IconModeDrawsTheFrameAtItsOwnSizeAtTheLeft) {
    dialog.push.SetSkin(L"check", 1, 16);
    const QImage strip = SkinImage("check.bmp");
    const QImage shown = dialog.push.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // A 13-pixel frame centred in a 26-pixel button gives top = (26 − 13) / 2 = 6. The frame's
    // corners (0, 0) and (12, 12) must appear at (0, 6) and (12, 18).
    const int top = (26 - 13) / 2;
    EXPECT_EQ(shown.pixel(0, top), strip.pixel(0, 0));
    EXPECT_EQ(shown.pixel(12, top + 12), strip.pixel(12, 12));
}

TEST_F(DefaultButtonTest, HandCursorOverTheButton) {
    dialog.push.SetCursor(LoadCursor(nullptr, IDC_HAND));
    WindowProbe::MouseMoveTo(&dialog.push, 30, 10, Qt::NoButton);
    // The system hand cursor must turn into Qt::PointingHandCursor once the mouse is over the
    // button.
    EXPECT_EQ(dialog.push.GetWidget()->cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
