#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include "CDialog.h"
#include "CMyHeaderCtrl.h"
#include "CMyListCtrlBT.h"
#include "CTreeCtrlBT.h"
#include "ListsMouse.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

namespace {

// The operators' tree and the visitors' list side by side, as the main
// window holds them, recording the tree's double clicks.
class SkinnedListsDialog : public CDialog {
public:
    static constexpr UINT IDD = 9912;
    static constexpr int IDC_TREE = 9044, IDC_LIST = 9174;
    SkinnedListsDialog() : CDialog(IDD) {}
    CTreeCtrlBT tree;     // 200 x 200 at (0, 0)
    CMyListCtrlBT list;   // 215 x 200 at (210, 0)
    std::vector<CPoint> doubleClicks;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, IDC_TREE, tree);
        DDX_Control(dx, IDC_LIST, list);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TREE_DBLCLK) doubleClicks.emplace_back(static_cast<int>(wParam), static_cast<int>(lParam));
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

const bool registered = DialogTemplates::Register(DialogTemplate{
    SkinnedListsDialog::IDD, 430, 200, WS_POPUP, 0, L"tree and list",
    {
        {SkinnedListsDialog::IDC_TREE, L"SysTreeView32", {0, 0, 200, 200}, 0, L""},
        {SkinnedListsDialog::IDC_LIST, L"SysListView32", {210, 0, 425, 200}, LVS_REPORT | LVS_NOCOLUMNHEADER, L""},
    }});

QImage Resource(const char* name) {
    const auto file = std::filesystem::path(VEK_SOURCE_DIR_FOR_TESTS) / "Skin" / "Resource" / name;
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

// A pixel of the picture that is not the transparent magenta.
QPoint OpaquePixel(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != qRgb(255, 0, 255)) return QPoint(x, y);
    return QPoint();
}

// Text is smoothed: its darkest pixels carry the colour, the rest blend it
// with the ground.
bool Near(QRgb pixel, QRgb colour) {
    return std::abs(qRed(pixel) - qRed(colour)) < 48 && std::abs(qGreen(pixel) - qGreen(colour)) < 48 &&
           std::abs(qBlue(pixel) - qBlue(colour)) < 48;
}

class SkinnedListsTest : public testing::Test {
protected:
    void SetUp() override {
        const auto skin = std::filesystem::path(VEK_SOURCE_DIR_FOR_TESTS) / "Skin";
        std::filesystem::copy(skin, TestProgramFolder::Path() / "Skin", std::filesystem::copy_options::recursive);
        ASSERT_TRUE(dialog.Create(SkinnedListsDialog::IDD));
        dialog.ShowWindow(SW_SHOW);
        WindowProbe::ProcessEvents();
    }
    void TearDown() override { dialog.DestroyWindow(); }
    QImage Shown(CWnd& control) {
        return control.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    void FillTree() {
        group = dialog.tree.InsertItemEx(TVI_ROOT, L"技术部", 9041, RGB(0, 0, 0));
        online = dialog.tree.InsertItemEx(group, L"张三", 9043, RGB(0xC0, 0, 0));
        offline = dialog.tree.InsertItemEx(group, L"李四", 9042, RGB(0, 0, 0xC0));
        dialog.tree.Expand(group, TVE_EXPAND);
        WindowProbe::ProcessEvents();
    }
    // A waiting visitor under one in conversation, rows `rowHeight` high.
    void FillList(int rowHeight) {
        dialog.list.InsertColumn(0, L"", LVCFMT_LEFT, 215);
        dialog.list.SetRowHeigt(rowHeight);
        dialog.list.LoadBitmapW(9097, 9098);
        dialog.list.InsertItem(0, L"访客1\r\n00:35");
        dialog.list.InsertItem(0, L"访客2\r\n正在对话中...");
        WindowProbe::ProcessEvents();
    }
    CRect TextRect(HTREEITEM item) {
        CRect text;
        EXPECT_TRUE(dialog.tree.GetItemRect(item, &text, TRUE));
        return text;
    }
    int PixelsOf(const QImage& image, const CRect& area, QRgb colour) {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) count += Near(image.pixel(x, y), colour);
        return count;
    }

    SkinnedListsDialog dialog;
    HTREEITEM group = nullptr, online = nullptr, offline = nullptr;
};

TEST_F(SkinnedListsTest, TreeItemsShowTheirBitmapsAndColours) {
    FillTree();
    EXPECT_EQ(dialog.tree.GetItemBitmap(online), 9043u);
    EXPECT_EQ(dialog.tree.GetItemColor(offline), RGB(0, 0, 0xC0));
    const QImage shown = Shown(dialog.tree);
    EXPECT_GT(PixelsOf(shown, TextRect(online), qRgb(0xC0, 0, 0)), 5);
    EXPECT_EQ(PixelsOf(shown, TextRect(online), qRgb(0, 0, 0xC0)), 0);
    EXPECT_GT(PixelsOf(shown, TextRect(offline), qRgb(0, 0, 0xC0)), 5);

    const QImage green = Resource("9043.bmp"), grey = Resource("9042.bmp");
    const CRect text = TextRect(online);
    const QPoint picture(text.left - 2 - 16, text.top + (text.Height() - 16) / 2);
    const QPoint inside = OpaquePixel(green);
    ASSERT_EQ(OpaquePixel(grey), inside);
    ASSERT_NE(green.pixel(inside), grey.pixel(inside));
    EXPECT_EQ(shown.pixel(picture + inside), green.pixel(inside));
    dialog.tree.SetItemBitmap(online, 9042);
    EXPECT_EQ(Shown(dialog.tree).pixel(picture + inside), grey.pixel(inside));
    EXPECT_FALSE(dialog.tree.SetItemBitmap(reinterpret_cast<HTREEITEM>(4711), 9042));
}

TEST_F(SkinnedListsTest, WhiteNamesOnTheWhiteGroundAreDrawnInTheOrdinaryColour) {
    FillTree();
    dialog.tree.SetItemColor(online, RGB(255, 255, 255));
    EXPECT_EQ(dialog.tree.ItemTextColour(online), RGB(0, 0, 0));
    EXPECT_GT(PixelsOf(Shown(dialog.tree), TextRect(online), qRgb(0, 0, 0)), 5);
}

TEST_F(SkinnedListsTest, MissingBitmapAndForgottenItemsLeaveThePictureOut) {
    FillTree();
    const CRect before = TextRect(online);
    dialog.tree.SetItemBitmap(online, 1);
    EXPECT_EQ(TextRect(online).left, before.left - 18);
    dialog.tree.DeleteItemMsg();
    EXPECT_EQ(dialog.tree.GetItemBitmap(offline), 0u);
    EXPECT_EQ(dialog.tree.GetItemColor(offline), RGB(0, 0, 0));
}

TEST_F(SkinnedListsTest, DoubleClickGivesTheParentThePointNotATreeToggle) {
    FillTree();
    const CRect text = TextRect(group);
    const QPoint at(text.CenterPoint().x, text.CenterPoint().y);
    ListsMouse::DoubleClick(dialog.tree, at);
    ASSERT_EQ(dialog.doubleClicks.size(), 1u);
    EXPECT_EQ(dialog.doubleClicks[0], CPoint(at.x(), at.y()));
    EXPECT_EQ(dialog.tree.HitTest(dialog.doubleClicks[0]), group);
    EXPECT_TRUE(dialog.tree.GetItemState(group, TVIS_EXPANDED));
}

TEST_F(SkinnedListsTest, ListRowsTakeTheirHeightAndBitmaps) {
    FillList(60);
    CRect row;
    ASSERT_TRUE(dialog.list.GetItemRect(1, &row, LVIR_BOUNDS));
    EXPECT_EQ(row.Height(), 60);
    EXPECT_EQ(row.top, 60);
    const QImage shown = Shown(dialog.list);
    const QImage waiting = Resource("9097.bmp"), talking = Resource("9098.bmp");
    // 16 x 16 pictures at x 4, centred in their rows.
    const QPoint inWaiting = OpaquePixel(waiting), inTalking = OpaquePixel(talking);
    EXPECT_EQ(shown.pixel(QPoint(4, 60 + 22) + inWaiting), waiting.pixel(inWaiting));
    EXPECT_EQ(shown.pixel(QPoint(4, 22) + inTalking), talking.pixel(inTalking));
    EXPECT_NE(shown.pixel(QPoint(4, 22) + inWaiting), waiting.pixel(inWaiting));
    dialog.list.SetRowHeigt(70);
    ASSERT_TRUE(dialog.list.GetItemRect(1, &row, LVIR_BOUNDS));
    EXPECT_EQ(row.top, 70);
}

// A row too low for its two lines would draw them over the rows beside it.
TEST_F(SkinnedListsTest, ListRowsGrowToFitTwoLinesOfTheirFont) {
    FillList(10);
    const QFontMetrics metrics(QApplication::font());
    const int twoLines = metrics.boundingRect(QRect(0, 0, 1000, 1000), 0, "访客1\n正在对话中...").height();
    CRect row;
    ASSERT_TRUE(dialog.list.GetItemRect(0, &row, LVIR_BOUNDS));
    EXPECT_GE(row.Height(), twoLines);
    EXPECT_GE(row.Height(), Resource("9098.bmp").height());
    ASSERT_TRUE(dialog.list.GetItemRect(1, &row, LVIR_BOUNDS));
    EXPECT_GE(row.top, twoLines);
}

// ---------------------------------------------------------------- the skinned header

class HeaderDialog : public CDialog {
public:
    static constexpr UINT IDD = 9913;
    static constexpr int IDC_LIST = 9174;
    HeaderDialog() : CDialog(IDD) {}
    CListCtrl list;  // 400 x 150

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_LIST, list); }
};

const bool headerDialogRegistered = DialogTemplates::Register(DialogTemplate{
    HeaderDialog::IDD, 400, 150, WS_POPUP, 0, L"list",
    {{HeaderDialog::IDC_LIST, L"SysListView32", {0, 0, 400, 150}, LVS_REPORT, L""}}});

constexpr QRgb kTitle = qRgb(0x3D, 0x3D, 0x3D);

class HeaderCtrlTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create(HeaderDialog::IDD));
        dialog.list.InsertColumn(0, L"姓名", LVCFMT_LEFT, 100);
        dialog.list.InsertColumn(1, L"日期", LVCFMT_CENTER, 120);
        dialog.ShowWindow(SW_SHOW);
        WindowProbe::ProcessEvents();
    }
    void TearDown() override { dialog.DestroyWindow(); }
    static void CopySkin() {
        std::filesystem::copy(std::filesystem::path(VEK_SOURCE_DIR_FOR_TESTS) / "Skin",
                              TestProgramFolder::Path() / "Skin", std::filesystem::copy_options::recursive);
    }
    QImage Shown() { return header.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    int TitlePixels(const QImage& shown, const CRect& item) {
        int count = 0;
        for (int y = item.top; y < item.bottom; ++y)
            for (int x = item.left; x < item.right; ++x) count += Near(shown.pixel(x, y), kTitle);
        return count;
    }

    HeaderDialog dialog;
    CMyHeaderCtrl header;
};

TEST_F(HeaderCtrlTest, TakesOverTheHeaderWithItsColumns) {
    CHeaderCtrl* own = dialog.list.GetHeaderCtrl();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(dialog.list.GetHeaderCtrl(), own) << "made once";
    ASSERT_TRUE(header.SubclassWindow(own->m_hWnd));
    EXPECT_EQ(dialog.list.GetHeaderCtrl(), &header);
    EXPECT_EQ(dialog.list.GetColumnWidth(0), 100);
    EXPECT_EQ(dialog.list.GetColumnWidth(1), 120);
    ASSERT_EQ(header.GetItemCount(), 2);
    wchar_t title[16] = {};
    HDITEM item;
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_WIDTH;
    item.pszText = title;
    item.cchTextMax = 16;
    ASSERT_TRUE(header.GetItem(1, &item));
    EXPECT_EQ(std::wstring(title), L"日期");
    EXPECT_EQ(item.fmt, HDF_CENTER);
    EXPECT_EQ(item.cxy, 120);
    item.cchTextMax = 2;
    header.GetItem(0, &item);
    EXPECT_EQ(std::wstring(title), L"姓") << "cut to the room given";
    CRect second;
    ASSERT_TRUE(header.GetItemRect(1, &second));
    EXPECT_EQ(second.left, 100);
    EXPECT_EQ(second.Width(), 120);
    EXPECT_FALSE(header.GetItemRect(2, &second));
    // The list still places its header and rows.
    dialog.list.InsertItem(0, L"张三");
    CRect row;
    ASSERT_TRUE(dialog.list.GetItemRect(0, &row, LVIR_BOUNDS));
    EXPECT_GE(row.top, header.GetWidget()->height());
}

// The picture lies under the whole band, past the last column too, and each
// title is drawn over it.
TEST_F(HeaderCtrlTest, ThePictureIsStretchedUnderTheTitles) {
    CopySkin();
    ASSERT_TRUE(header.SubclassWindow(dialog.list.GetHeaderCtrl()->m_hWnd));
    const QImage picture =
        QImage(QString::fromStdString((TestProgramFolder::Path() / "Skin" / "Default" / "headbmp.bmp").string()))
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    const QImage shown = Shown();
    const int bottom = shown.height() - 1;
    for (int x : {5, 150, 390}) {
        EXPECT_EQ(shown.pixel(x, bottom), picture.pixel(0, picture.height() - 1)) << x;
        EXPECT_EQ(shown.pixel(x, 0), picture.pixel(0, 0)) << x;
    }
    CRect first, second;
    header.GetItemRect(0, &first);
    header.GetItemRect(1, &second);
    EXPECT_GT(TitlePixels(shown, first), 5);
    EXPECT_GT(TitlePixels(shown, second), 5);
    EXPECT_EQ(TitlePixels(shown, CRect(second.right + 2, 0, shown.width(), shown.height())), 0);
}

TEST_F(HeaderCtrlTest, WithoutThePictureTheBandIsWhite) {
    header.SetHeadBitmap(L"missing.bmp");
    ASSERT_TRUE(header.SubclassWindow(dialog.list.GetHeaderCtrl()->m_hWnd));
    const QImage shown = Shown();
    EXPECT_EQ(shown.pixel(390, 2), qRgb(255, 255, 255));
    CRect first;
    header.GetItemRect(0, &first);
    EXPECT_GT(TitlePixels(shown, first), 5);
}

}  // namespace
