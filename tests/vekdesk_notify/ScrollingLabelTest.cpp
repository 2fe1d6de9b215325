#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>
#include <QImage>

#include "CDC.h"
#include "CFont.h"
#include "CInfoMgr.h"
#include "common/CMyStatic.h"
#include "common/CScrollingLabel.h"
#include "WindowProbe.h"

namespace {

class StaticsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, RECT{0, 0, 600, 100}, nullptr, 0));
        host.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        host.DestroyWindow();
        CInfoMgr::Release();
    }
    static int StoreWidth(const wchar_t* text) {
        const QFontMetricsF metrics(CInfoMgr::Instance()->Font.Font());
        return static_cast<int>(std::ceil(metrics.horizontalAdvance(QString::fromWCharArray(text))));
    }
    void MakeLabel(CScrollingLabel& label, int width, const wchar_t* text) {
        ASSERT_TRUE(label.Create(L"Static", text, WS_CHILD | WS_VISIBLE, RECT{0, 0, width, 16}, &host, 100));
    }
    template <typename Drawn>
    static QImage Draw(Drawn& control) {
        CRect client;
        control.GetClientRect(&client);
        QImage image(client.Width(), client.Height(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            CDC dc(&image);
            DRAWITEMSTRUCT item;
            item.hDC = &dc;
            item.rcItem = client;
            control.DrawItem(&item);
        }
        return image;
    }
    static void Tick(CScrollingLabel& label, int times) {
        for (int i = 0; i < times; ++i) label.SendMessage(WM_TIMER, CScrollingLabel::TIMER_SCROLL);
    }
    static bool SameColumn(const QImage& a, int ax, const QImage& b, int bx) {
        for (int y = 0; y < a.height(); ++y) {
            if (a.pixel(ax, y) != b.pixel(bx, y)) return false;
        }
        return true;
    }
    static bool ColumnIsBlank(const QImage& image, int x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != QColor(Qt::white).rgb()) return false;
        }
        return true;
    }
    CWnd host;
};

const wchar_t* const kLongText = L"公告：系统将于今晚十点进行维护，请各位座席提前保存工作。";

}  // namespace

TEST_F(StaticsTest, ScrollingLabelRunsItsTimerAndStandsStillWhenTheTextFits) {
    CScrollingLabel label;
    MakeLabel(label, 300, L"短公告");
    EXPECT_EQ(label.GetActiveTimers().at(CScrollingLabel::TIMER_SCROLL), 300u);
    Tick(label, 5);
    EXPECT_EQ(label.GetOffset(), 0);
    const QImage image = Draw(label);
    const int cx = StoreWidth(L"短公告");
    int drawnColumns = 0;
    for (int x = 0; x <= cx; ++x) drawnColumns += ColumnIsBlank(image, x) ? 0 : 1;
    EXPECT_GT(drawnColumns, cx / 2);
    for (int x = cx + 1; x < image.width(); ++x) ASSERT_TRUE(ColumnIsBlank(image, x)) << x;
}

// The label's own font is much smaller than the one it draws in: measured in
// that one the text would seem to fit and never move.
TEST_F(StaticsTest, ScrollingLabelScrollsATextWiderThanItInItsDrawingFont) {
    const int cx = StoreWidth(kLongText);
    CScrollingLabel label;
    MakeLabel(label, cx - 10, kLongText);
    CFont tiny;
    tiny.CreatePointFont(30, L"宋体");
    label.SetFont(&tiny);
    for (int step = 1; step <= cx; ++step) {
        Tick(label, 1);
        ASSERT_EQ(label.GetOffset(), step);
    }
    Tick(label, 1);
    EXPECT_EQ(label.GetOffset(), 0) << "after cx + 1 steps it starts again";
}

TEST_F(StaticsTest, ScrollingLabelDrawsAFollowerOnePixelBehindTheEnd) {
    const int cx = StoreWidth(kLongText);
    CScrollingLabel label;
    MakeLabel(label, cx - 10, kLongText);
    const QImage still = Draw(label);
    const int offset = 40;
    Tick(label, offset);
    const QImage moved = Draw(label);
    const int follower = cx - offset + 1;
    for (int x = 0; x < std::min(follower - 1, moved.width() - offset); ++x) ASSERT_TRUE(SameColumn(moved, x, still, x + offset)) << x;
    for (int x = follower; x < moved.width(); ++x) ASSERT_TRUE(SameColumn(moved, x, still, x - follower)) << x;
}

TEST_F(StaticsTest, ScrollingLabelStopsWhenTheTextBecomesShort) {
    CScrollingLabel label;
    MakeLabel(label, 100, kLongText);
    Tick(label, 7);
    EXPECT_EQ(label.GetOffset(), 7);
    label.SetText(L"短");
    Tick(label, 1);
    EXPECT_EQ(label.GetOffset(), 0);
    CString text;
    label.GetWindowText(text);
    EXPECT_EQ(text, CString(L"短"));
    EXPECT_TRUE(label.IsWindowVisible());
}

TEST_F(StaticsTest, BarStaticFillsItsBarAndWritesWhiteOnlyBetween110And270) {
    struct Case {
        int right;
        bool bar;
    };
    for (const Case& c : {Case{250, true}, Case{120, true}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.right);
        CMyStatic bar;
        ASSERT_TRUE(bar.Create(L"Static", L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 312, 22}, &host, 101));
        bar.SetBar(c.right, L"20 秒");
        const QImage image = Draw(bar);
        const QRgb barColour = qRgb(0x00, 0x33, 0x66);
        const QRgb ground = qRgb(0xcc, 0xcc, 0xcc);
        EXPECT_EQ(image.pixel(0, 0), qRgb(0x86, 0x86, 0x86));
        EXPECT_EQ(image.pixel(1, 3), ground);
        EXPECT_EQ(image.pixel(2, 3), c.bar ? barColour : ground);
        if (c.bar) {
            EXPECT_EQ(image.pixel(c.right - 1, 3), barColour);
        }
        EXPECT_EQ(image.pixel(std::max(c.right, 2) + 1, 3), ground);
        int whiteInside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour(image.pixel(x, y));
                if (colour.red() <= 230 || colour.green() <= 230 || colour.blue() <= 230) continue;
                ASSERT_TRUE(x >= 110 && x < 270 && y >= 5 && y < 20) << x << "," << y;
                ++whiteInside;
            }
        }
        EXPECT_GT(whiteInside, 0);
        bar.DestroyWindow();
    }
}
