#pragma once
// Where the tabbed main window puts things, from its client size: the tab
// row, the panes under it, the buttons of the caption band and the right
// column with the operator tree over the visitor list. The border between
// tree and list moves with the divider, so it is part of the layout.
#include "CRect.h"
#include "CSize.h"

class DeskLayout {
public:
    static constexpr int TAB_COUNT = 7;
    static constexpr int CAPTION_HEIGHT = 28;
    // The two coloured lines under the tab row.
    static constexpr int LINE_TOP = 56;
    static constexpr int LINE_LEFT = 3;
    static constexpr int LINE_RIGHT_MARGIN = 234;
    static constexpr int HEADER_HEIGHT = 24;
    static constexpr int DIVIDER_HEIGHT = 5;
    // Neither the tree nor the list gets smaller than this by the divider.
    static constexpr int MIN_PANE_HEIGHT = 60;

    // The window's size on a work area: at least 1024 x 768, except that on a
    // screen exactly 768 high the work area's height is kept.
    static CSize WindowSize(const CRect& workArea, int screenHeight);
    // The window moved and cut so that it lies inside the work area.
    static CRect FitIntoWorkArea(const CRect& window, const CRect& workArea);

    DeskLayout(CSize client, int treeBottom);
    // The tree's bottom before the divider moved it: tree and list share the column.
    static int FirstTreeBottom(int clientHeight);

    static CRect TabButton(int index);
    static CRect OptionsButton(bool administrator);
    CRect IntegratedArea() const;
    CRect BrowserPane() const;
    // Row 0 or 1 of the lines under the tab row, one pixel high.
    CRect TabLine(int row) const;

    CRect CloseButton() const;
    CRect MaxButton() const;
    CRect MinButton() const;
    CRect ChangeButton() const;
    CRect MenuButton() const;

    CRect HeadPicture() const;
    CRect OwnName() const;
    CRect Title() const;
    CRect HelpButton() const;
    CRect BulletinButton() const;
    CRect LeaveWordButton() const;

    // The tree's box: the header "联系人列表" and, under it, the strip and the tree.
    CRect TreeBox() const;
    CRect TreeHeader() const;
    CRect NoticeStrip() const;
    CRect NoticeButton() const;
    CRect NoticeLine() const;
    CRect Tree(bool noticeStripShown) const;
    CRect Divider() const;
    // The list's box: the header "呼叫队列" and the list.
    CRect ListBox() const;
    CRect ListHeader() const;
    CRect VisitorList() const;
    CRect AutoAccept() const;
    // The range of the tree's bottom that keeps both panes usable.
    int MinTreeBottom() const;
    int MaxTreeBottom() const;

private:
    int ColumnLeft() const;
    int ListBottom() const;

    CSize client_;
    int treeBottom_;
};
