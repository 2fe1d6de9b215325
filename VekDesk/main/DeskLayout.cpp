#include "main/DeskLayout.h"

#include <algorithm>

namespace {

constexpr int kMinWidth = 1024;
constexpr int kMinHeight = 768;
constexpr int kTabLefts[DeskLayout::TAB_COUNT] = {5, 89, 174, 258, 343, 427, 511};
constexpr int kTabTop = 27;
const CSize kTabSize{79, 29};
const CSize kOptionsSize{79, 27};
constexpr int kOptionsLeftForAdministrator = 595;
constexpr int kOptionsLeftForOperator = 258;

constexpr int kColumnFromRight = 223;
constexpr int kDeskColumnWidth = 213;
// The visitor list is as wide as its one column, so it never scrolls sideways;
// both boxes take its width.
constexpr int kListWidth = 215;
constexpr int kBoxTop = 136;
constexpr int kDeskTreeTop = 160;
constexpr int kTreeTopWithStrip = 203;
// From the list's bottom to the client's bottom: the auto-accept check box
// and the bottom band of the background.
constexpr int kListBottomMargin = 56;
constexpr int kTitleButtonTop = 8;
const CSize kTitleButtonSize{12, 11};

CRect At(int x, int y, CSize size) { return CRect(CPoint(x, y), size); }

}  // namespace

CSize DeskLayout::WindowSize(const CRect& workArea, int screenHeight) {
    const int width = std::max(workArea.Width(), kMinWidth);
    const int height = screenHeight == kMinHeight ? workArea.Height() : std::max(workArea.Height(), kMinHeight);
    return CSize(width, height);
}

CRect DeskLayout::FitIntoWorkArea(const CRect& window, const CRect& workArea) {
    const int width = std::min(window.Width(), workArea.Width());
    const int height = std::min(window.Height(), workArea.Height());
    const int left = std::clamp(static_cast<int>(window.left), static_cast<int>(workArea.left),
                                static_cast<int>(workArea.right) - width);
    const int top = std::clamp(static_cast<int>(window.top), static_cast<int>(workArea.top),
                               static_cast<int>(workArea.bottom) - height);
    return At(left, top, CSize(width, height));
}

DeskLayout::DeskLayout(CSize client, int treeBottom) : client_(client), treeBottom_(treeBottom) {}

int DeskLayout::FirstTreeBottom(int clientHeight) {
    return (clientHeight - kListBottomMargin + kDeskTreeTop - HEADER_HEIGHT - DIVIDER_HEIGHT - 1) / 2;
}

CRect DeskLayout::TabButton(int index) { return At(kTabLefts[index], kTabTop, kTabSize); }

CRect DeskLayout::OptionsButton(bool administrator) {
    return At(administrator ? kOptionsLeftForAdministrator : kOptionsLeftForOperator, kTabTop, kOptionsSize);
}

CRect DeskLayout::IntegratedArea() const { return At(5, 62, CSize(client_.cx - 244, client_.cy - 90)); }

CRect DeskLayout::BrowserPane() const { return At(4, 58, CSize(client_.cx - 239, client_.cy - 84)); }

CRect DeskLayout::TabLine(int row) const {
    return CRect(LINE_LEFT, LINE_TOP + row, client_.cx - LINE_RIGHT_MARGIN, LINE_TOP + row + 1);
}

CRect DeskLayout::CloseButton() const { return At(client_.cx - 20, kTitleButtonTop, kTitleButtonSize); }

CRect DeskLayout::MaxButton() const { return At(client_.cx - 40, kTitleButtonTop, kTitleButtonSize); }

CRect DeskLayout::MinButton() const { return At(client_.cx - 60, kTitleButtonTop, kTitleButtonSize); }

CRect DeskLayout::ChangeButton() const { return At(client_.cx - 80, 10, CSize(9, 8)); }

CRect DeskLayout::MenuButton() const { return At(client_.cx - 106, 6, CSize(17, 14)); }

CRect DeskLayout::HeadPicture() const { return At(ColumnLeft(), 66, CSize(46, 46)); }

CRect DeskLayout::OwnName() const { return At(ColumnLeft() + 54, 68, CSize(134, 18)); }

CRect DeskLayout::Title() const { return At(ColumnLeft() + 54, 90, CSize(kDeskColumnWidth - 54, 18)); }

CRect DeskLayout::HelpButton() const { return At(ColumnLeft() + kDeskColumnWidth - 20, 66, CSize(20, 20)); }

CRect DeskLayout::BulletinButton() const { return At(ColumnLeft() + 54, 114, CSize(72, 16)); }

CRect DeskLayout::LeaveWordButton() const { return At(ColumnLeft() + 130, 114, CSize(72, 16)); }

CRect DeskLayout::TreeBox() const { return CRect(ColumnLeft() - 1, kBoxTop, ColumnLeft() + kListWidth + 1, treeBottom_ + 1); }

CRect DeskLayout::TreeHeader() const { return CRect(ColumnLeft(), kBoxTop + 1, ColumnLeft() + kListWidth, kDeskTreeTop); }

CRect DeskLayout::NoticeStrip() const {
    return CRect(ColumnLeft(), kDeskTreeTop, ColumnLeft() + kListWidth, kTreeTopWithStrip);
}

CRect DeskLayout::NoticeButton() const { return At(ColumnLeft() + 6, 174, CSize(15, 16)); }

CRect DeskLayout::NoticeLine() const { return At(ColumnLeft() + 26, 172, CSize(kDeskColumnWidth - 32, 20)); }

CRect DeskLayout::Tree(bool noticeStripShown) const {
    return CRect(ColumnLeft(), noticeStripShown ? kTreeTopWithStrip : kDeskTreeTop, ColumnLeft() + kDeskColumnWidth, treeBottom_);
}

CRect DeskLayout::Divider() const {
    return CRect(ColumnLeft(), treeBottom_ + 1, ColumnLeft() + kListWidth, treeBottom_ + 1 + DIVIDER_HEIGHT);
}

CRect DeskLayout::ListBox() const {
    return CRect(ColumnLeft() - 1, Divider().bottom, ColumnLeft() + kListWidth + 1, ListBottom() + 1);
}

CRect DeskLayout::ListHeader() const {
    const int top = ListBox().top + 1;
    return CRect(ColumnLeft(), top, ColumnLeft() + kListWidth, top + HEADER_HEIGHT - 1);
}

CRect DeskLayout::VisitorList() const {
    return CRect(ColumnLeft(), ListHeader().bottom, ColumnLeft() + kListWidth, ListBottom());
}

CRect DeskLayout::AutoAccept() const { return At(ColumnLeft(), client_.cy - 48, CSize(kDeskColumnWidth, 18)); }

int DeskLayout::MinTreeBottom() const { return kTreeTopWithStrip + MIN_PANE_HEIGHT; }

int DeskLayout::MaxTreeBottom() const {
    return ListBottom() - MIN_PANE_HEIGHT - HEADER_HEIGHT - DIVIDER_HEIGHT - 1;
}

int DeskLayout::ColumnLeft() const { return client_.cx - kColumnFromRight; }

int DeskLayout::ListBottom() const { return client_.cy - kListBottomMargin; }
