// The screen capture over a known frozen screen: selecting, adjusting,
// leaving, and the BMP it saves.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "CBitmap.h"
#include "chat/CCatchScreenDlg.h"
#include "CUtility.h"
#include "ScreenBitmap.h"
#include "TestFiles.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

namespace {

namespace fs = std::filesystem;

// Every pixel tells where it is.
QColor PatternAt(int x, int y) { return QColor(x % 251, y % 241, (x * 7 + y * 3) % 256); }

// Reads back the 54-byte header of a saved BMP and addresses its pixels; a file shorter than 54
// bytes leaves width, height and fileSize at zero.
struct Bmp {
    int width = 0;
    int height = 0;
    std::uint32_t fileSize = 0;
    std::string bytes;

    static Bmp Read(const fs::path& file) {
        Bmp bmp;
        bmp.bytes = TestFiles::Contents(file);
        if (bmp.bytes.size() < 54) return bmp;
        // Reads four bytes from offset at, least significant first, so the bytes 36 00 00 00 give
        // 54.
        const auto le = [&](std::size_t at) {
            std::uint32_t value = 0;
            for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bmp.bytes[at + i]);
            return value;
        };
        bmp.fileSize = le(2);
        bmp.width = int(le(18));
        bmp.height = int(le(22));
        return bmp;
    }
    // Rows of 24-bit pixels are padded up to whole 4-byte words: width 54 needs 162 bytes, and (54
    // × 24 + 31) / 32 × 4 = 164.
    std::size_t RowBytes() const { return ((std::size_t(width) * 24 + 31) / 32) * 4; }
    QColor At(int x, int y) const {
        // Rows follow the header bottom-up and each pixel is stored blue, green, red, so row y
        // lies height-1-y rows in and its bytes are read in reverse.
        const std::size_t at = 54 + RowBytes() * std::size_t(height - 1 - y) + std::size_t(3 * x);
        return QColor(static_cast<unsigned char>(bytes[at + 2]), static_cast<unsigned char>(bytes[at + 1]),
                      static_cast<unsigned char>(bytes[at]));
    }
};

class CatchScreenTest : public testing::Test {
protected:
    // Paints a 1920×1080 picture in which PatternAt gives each pixel a colour from its position,
    // saves it, and points the screen copy at that file. The override is set before Create, so
    // whatever the dialog copies when it is created comes from this picture.
    void SetUp() override {
        QImage screen(1920, 1080, QImage::Format_RGB32);
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) screen.setPixelColor(x, y, PatternAt(x, y));
        const fs::path file = TestProgramFolder::Path() / "screen.png";
        ASSERT_TRUE(screen.save(QString::fromStdString(file.string())));
        SetScreenCopyOverride(file.wstring().c_str());
        dialog = std::make_unique<CCatchScreenDlg>();
        ASSERT_TRUE(dialog->Create(CCatchScreenDlg::IDD));
    }
    // A test may already have destroyed the window, so it is destroyed only while it still exists.
    // Clearing the override keeps the picture out of later tests.
    void TearDown() override {
        if (dialog->GetSafeHwnd()) dialog->DestroyWindow();
        SetScreenCopyOverride(nullptr);
    }

    void Press(int x, int y) { dialog->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void MoveTo(int x, int y, bool held = true) { dialog->SendMessage(WM_MOUSEMOVE, held ? MK_LBUTTON : 0, MAKELPARAM(x, y)); }
    void Release(int x, int y) { dialog->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    void DoubleClick(int x, int y) { dialog->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Select(int fromX, int fromY, int toX, int toY) {
        Press(fromX, fromY);
        MoveTo(toX, toY);
        Release(toX, toY);
    }
    // The result once the dialog ended, or -1 while it runs.
    INT_PTR Result() { return dialog->IsWindowVisible() ? -1 : dialog->RunModalLoop(); }
    CString Tips() const {
        CString text;
        dialog->GetDlgItem(CCatchScreenDlg::IDC_TIPS)->GetWindowText(text);
        return text;
    }

    std::unique_ptr<CCatchScreenDlg> dialog;
};

// The dialog spans the whole frozen screen. Hovering at (30, 40) puts those coordinates into the
// tips' current-pixel RGB line at character 4, and a failure prints the tips' length.
TEST_F(CatchScreenTest, CoversTheScreenWithTheFrozenPictureAndTips) {
    CRect window;
    dialog->GetWindowRect(&window);
    EXPECT_EQ(window, CRect(0, 0, 1920, 1080));
    EXPECT_TRUE(dialog->IsWindowVisible());
    MoveTo(30, 40, false);
    EXPECT_EQ(Tips().Find(L"·当前像素RGB (30,40,"), 4) << Tips().str().size();
    EXPECT_NE(Tips().Find(L"按下鼠标左键不放选择截取"), -1);
}

// Pressing at (100, 100) and dragging to (50, 60) selects (50, 60)-(104, 104);
// a double click inside saves exactly those pixels.
TEST_F(CatchScreenTest, ADoubleClickInsideTheSelectionSavesItsPixels) {
    Select(100, 100, 50, 60);
    MoveTo(70, 70, false);
    EXPECT_NE(Tips().Find(L"截取范围内双击鼠标左键发送"), -1);
    DoubleClick(10, 10);  // outside: nothing
    EXPECT_EQ(Result(), -1);
    DoubleClick(70, 70);
    ASSERT_EQ(Result(), IDOK);
    const fs::path file = dialog->m_strFilePath.str();
    EXPECT_EQ(file.parent_path(), TestProgramFolder::Path() / "CatchScreen");
    EXPECT_EQ(file.extension(), ".bmp");
    const Bmp bmp = Bmp::Read(file);
    // From (50, 60) to (104, 104) is 54×44, so each row takes 164 bytes and the file 54 + 164 × 44
    // = 7270 bytes, which the header's size field must also state.
    ASSERT_EQ(bmp.width, 54);
    ASSERT_EQ(bmp.height, 44);
    EXPECT_EQ(bmp.fileSize, bmp.bytes.size());
    EXPECT_EQ(bmp.bytes.size(), 54 + bmp.RowBytes() * 44);
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) ASSERT_EQ(bmp.At(x, y), PatternAt(50 + x, 60 + y)) << x << "," << y;
}

// While the button is held, the info box beside the cursor frames all its
// lines, also a line of four-digit numbers wider than "顶点位置".
TEST_F(CatchScreenTest, TheInfoBoxFramesItsLines) {
    // Holding the button and dragging to (1800, 1000) shows the info box. Starting three pixels
    // right of and above the cursor, the scan climbs the frame's left edge to its top, then
    // follows the top edge right, finding the box without knowing its size.
    Press(1000, 700);
    MoveTo(1800, 1000);
    WindowProbe::ProcessEvents();
    const QImage shown = dialog->GetWidget()->grab().toImage();
    const QColor frame(0x93, 0x93, 0x93);
    const int left = 1800 + 3;
    int top = 1000 - 3;
    while (top > 0 && shown.pixelColor(left, top - 1) == frame) --top;
    int right = left;
    while (right + 1 < shown.width() && shown.pixelColor(right + 1, top) == frame) ++right;
    ASSERT_GT(right - left, 20) << "no info box at the cursor";
    // The frozen screen is never this dark around there; the text is.
    const auto ink = [&](int x, int y) { return qMax(qMax(shown.pixelColor(x, y).red(), shown.pixelColor(x, y).green()),
                                                      shown.pixelColor(x, y).blue()) < 80; };
    int inkInside = 0;
    // Row by row from the frame's top down to the cursor, ink must appear inside the frame and
    // none in the 80 pixels to its right, so no line runs past the frame.
    for (int y = top; y < 1000 - 3; ++y) {
        for (int x = left; x <= right; ++x) inkInside += ink(x, y);
        for (int x = right + 1; x < std::min(right + 80, shown.width()); ++x)
            ASSERT_FALSE(ink(x, y)) << "text beyond the frame at " << x << "," << y;
    }
    EXPECT_GT(inkInside, 0);
}

// Dragging the body moves the selection; dragging a corner moves that corner
// as far as the mouse went.
TEST_F(CatchScreenTest, TheSelectionIsMovedAndResizedByItsHandles) {
    Select(200, 200, 300, 300);  // (204, 204)-(300, 300)
    // Dragging the body by (10, 20) gives (214, 224)-(310, 320). The handle drag then goes 91
    // right and 11 down, putting the corner at (401, 331), so the saved picture is 187×107 and
    // starts at pixel (214, 224).
    Press(250, 250);
    MoveTo(260, 270);
    Release(260, 270);
    Press(309, 319);  // the bottom-right handle, now at (310, 320)
    MoveTo(400, 330);
    Release(400, 330);
    DoubleClick(300, 300);
    ASSERT_EQ(Result(), IDOK);
    const Bmp bmp = Bmp::Read(dialog->m_strFilePath.str());
    EXPECT_EQ(bmp.width, 310 + 91 - 214);
    EXPECT_EQ(bmp.height, 320 + 11 - 224);
    EXPECT_EQ(bmp.At(0, 0), PatternAt(214, 224));
}

TEST_F(CatchScreenTest, EscapeOrRightClickDropsTheSelectionThenLeaves) {
    // The first Escape only drops the selection, so the following double click saves nothing. The
    // second Escape ends the dialog with IDCANCEL, and no capture folder is made.
    Select(100, 100, 200, 200);
    WindowProbe::Key(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(Result(), -1);
    DoubleClick(150, 150);  // no selection left to save
    EXPECT_EQ(Result(), -1);
    WindowProbe::Key(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(Result(), IDCANCEL);
    EXPECT_FALSE(fs::exists(TestProgramFolder::Path() / "CatchScreen"));

    // The dialog is replaced here so the same steps can be run with the right button.
    dialog->DestroyWindow();
    dialog = std::make_unique<CCatchScreenDlg>();
    ASSERT_TRUE(dialog->Create(CCatchScreenDlg::IDD));
    Select(100, 100, 200, 200);
    dialog->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(150, 150));
    EXPECT_EQ(Result(), -1);
    dialog->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(150, 150));
    EXPECT_EQ(Result(), IDCANCEL);
}

// A selection reaching past the screen is cut at its edge.
TEST_F(CatchScreenTest, SelectionsAreClippedToTheScreen) {
    // The rectangle 1900-1950 by 1070-1100 is cut at 1920 and 1080 to 20×10; a rectangle wholly
    // off the screen yields no bitmap.
    const RECT beyond{1900, 1070, 1950, 1100};
    CBitmap clipped;
    ASSERT_TRUE(clipped.Attach(dialog->CopyScreenToBitmap(&beyond, false)));
    EXPECT_EQ(clipped.GetSize(), CSize(20, 10));
    const RECT outside{2000, 0, 2100, 10};
    EXPECT_EQ(dialog->CopyScreenToBitmap(&outside, false), nullptr);
    // The selection (1804, 1004)-(1919, 1079) dragged by (100, 50) would reach (2019, 1129). It is
    // cut to (1904, 1054)-(1920, 1080), which is 16×26, and the double click off the screen still
    // lands inside it.
    Select(1800, 1000, 1919, 1079);
    Press(1850, 1050);
    MoveTo(1950, 1100);
    Release(1950, 1100);
    DoubleClick(1950, 1100);
    ASSERT_EQ(Result(), IDOK);
    const Bmp bmp = Bmp::Read(dialog->m_strFilePath.str());
    EXPECT_EQ(bmp.width, 1920 - 1904);
    EXPECT_EQ(bmp.height, 1080 - 1054);
    EXPECT_EQ(bmp.At(0, 0), PatternAt(1904, 1054));
}

TEST(BmpWriter, RowsArePaddedAndTinyPicturesRefused) {
    const struct {
        int width;
        int height;
        bool saved;
        std::size_t rowBytes;
    } cases[] = {{10, 10, false, 0}, {10, 11, true, 32}, {3, 20, true, 12}, {11, 1, true, 36}};
    for (const auto& c : cases) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(c.width, c.height));
        const fs::path file = TestFiles::Folder("bmp") / (std::to_string(c.width) + "x" + std::to_string(c.height) + ".bmp");
        EXPECT_EQ(CCatchScreenDlg::SaveBitmapToFile(bitmap, file.wstring().c_str()), c.saved) << c.width << "x" << c.height;
        if (!c.saved) {
            EXPECT_FALSE(fs::exists(file));
            continue;
        }
        EXPECT_EQ(fs::file_size(file), 54 + c.rowBytes * std::size_t(c.height));
    }
    EXPECT_FALSE(CCatchScreenDlg::SaveBitmapToFile(nullptr, L"/tmp/none.bmp"));
}

}  // namespace
