/*
 * Drives the dialog's check-box tree through code and through simulated mouse input. The fixture
 * creates and shows a ListsTestDialog for each test and destroys it afterwards. Walk renders the
 * tree depth first as text, so each build case in kTreeCases can be compared with one string.
 * Mouse tests find their points from the text rectangle that GetItemRect gives, then read the
 * dialog's notices to see which notifications arrived, in what order, and which item was under the
 * cursor. The last test grabs the widget's pixels to check where the selection colour is painted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QImage>
#include <QPalette>
#include <QWidget>

#include "ListsMouse.h"
#include "ListsTestDialog.h"
#include "WindowProbe.h"

namespace {

class TreeCtrlTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create(ListsTestDialog::IDD));
        dialog.ShowWindow(SW_SHOW);
        WindowProbe::ProcessEvents();
    }
    void TearDown() override { dialog.DestroyWindow(); }

    // Depth first: "A(B,C),D".
    std::wstring Walk(HTREEITEM first) const {
        // Each item's children are walked in full before its next sibling is taken. An empty tree
        // gives an empty string.
        std::wstring shown;
        for (HTREEITEM item = first; item; item = tree().GetNextSiblingItem(item)) {
            if (!shown.empty()) shown += L",";
            shown += tree().GetItemText(item).str();
            if (const HTREEITEM child = tree().GetChildItem(item)) shown += L"(" + Walk(child) + L")";
        }
        return shown;
    }
    // The helpers are const, but the control's calls need a non-const tree, so the const is cast
    // away here.
    CTreeCtrl& tree() const { return const_cast<ListsTestDialog&>(dialog).tree; }
    QPoint CentreOfText(HTREEITEM item) const {
        CRect text;
        EXPECT_TRUE(tree().GetItemRect(item, &text, TRUE));
        return QPoint(text.CenterPoint().x, text.CenterPoint().y);
    }
    // The check box is taken to lie 8 pixels left of the text, at the text's vertical centre.
    // CheckBoxTogglesAfterTheParentWasTold confirms that HitTest reports TVHT_ONITEMSTATEICON
    // there.
    QPoint CentreOfCheckBox(HTREEITEM item) const {
        CRect text;
        EXPECT_TRUE(tree().GetItemRect(item, &text, TRUE));
        return QPoint(text.left - 8, text.CenterPoint().y);
    }

    ListsTestDialog dialog;
};

struct TreeCase {
    const char* name;
    std::function<void(CTreeCtrl&)> build;
    std::wstring walk;
};

// Each case builds from an empty tree, because the test deletes everything first, and gives the
// Walk output it expects.
const TreeCase kTreeCases[] = {
    {"appended last", [](CTreeCtrl& t) { t.InsertItem(L"A"); t.InsertItem(L"B"); }, L"A,B"},
    {"first goes before", [](CTreeCtrl& t) { t.InsertItem(L"A"); t.InsertItem(L"B", TVI_ROOT, TVI_FIRST); }, L"B,A"},
    {"after a sibling",
     [](CTreeCtrl& t) {
         const HTREEITEM a = t.InsertItem(L"A");
         t.InsertItem(L"C");
         t.InsertItem(L"B", TVI_ROOT, a);
     },
     L"A,B,C"},
    {"sorted ignoring case",
     [](CTreeCtrl& t) {
         // TVI_SORT places items by text without regard to case, so lower-case b lands between A
         // and C.
         t.InsertItem(L"b", TVI_ROOT, TVI_SORT);
         t.InsertItem(L"C", TVI_ROOT, TVI_SORT);
         t.InsertItem(L"A", TVI_ROOT, TVI_SORT);
     },
     L"A,b,C"},
    {"children under their parent",
     [](CTreeCtrl& t) {
         const HTREEITEM g = t.InsertItem(L"G");
         t.InsertItem(L"P", g);
         const HTREEITEM q = t.InsertItem(L"Q", g);
         t.InsertItem(L"R", q);
         t.InsertItem(L"H");
     },
     L"G(P,Q(R)),H"},
    {"deleting a parent takes its children",
     [](CTreeCtrl& t) {
         const HTREEITEM g = t.InsertItem(L"G");
         t.InsertItem(L"P", g);
         t.InsertItem(L"H");
         // Deleting G removes its child P too, leaving only H.
         t.DeleteItem(g);
     },
     L"H"},
    {"delete all, then build again",
     [](CTreeCtrl& t) {
         t.InsertItem(L"G");
         t.DeleteAllItems();
         t.InsertItem(L"N");
     },
     L"N"},
    {"renamed item",
     [](CTreeCtrl& t) {
         const HTREEITEM a = t.InsertItem(L"A");
         t.SetItemText(a, L"张三");
     },
     L"张三"},
};

TEST_F(TreeCtrlTest, BuildsWalksAndDeletesAsTold) {
    for (const TreeCase& c : kTreeCases) {
        SCOPED_TRACE(c.name);
        // Cleared before each case so that items from earlier cases don't carry over.
        tree().DeleteAllItems();
        c.build(tree());
        EXPECT_EQ(Walk(tree().GetRootItem()), c.walk);
    }
}

TEST_F(TreeCtrlTest, ParentsCountsAndStaleHandles) {
    const HTREEITEM g = tree().InsertItem(L"G");
    const HTREEITEM p = tree().InsertItem(L"P", g);
    EXPECT_EQ(tree().GetParentItem(p), g);
    EXPECT_EQ(tree().GetParentItem(g), nullptr);
    EXPECT_TRUE(tree().ItemHasChildren(g));
    EXPECT_EQ(tree().GetCount(), 2u);
    // From here p and g are stale: p's text reads empty, SetItemData on it fails, and a new insert
    // must get a handle unlike either one.
    tree().DeleteItem(g);
    EXPECT_EQ(tree().GetCount(), 0u);
    EXPECT_EQ(tree().GetItemText(p), CString());
    EXPECT_FALSE(tree().SetItemData(p, 1));
    const HTREEITEM again = tree().InsertItem(L"N");
    EXPECT_NE(again, p);
    EXPECT_NE(again, g);
}

TEST_F(TreeCtrlTest, ItemDataSurvivesChangesAround) {
    int records[3] = {};
    HTREEITEM items[3];
    // Each item's data is the address of its own record, so a swapped or lost handle would show as
    // a wrong address.
    for (int i = 0; i < 3; ++i) {
        items[i] = tree().InsertItem(L"x");
        tree().SetItemData(items[i], reinterpret_cast<DWORD_PTR>(&records[i]));
    }
    // Deleting a sibling, inserting before all items, renaming and expanding must leave the other
    // handles and their data intact.
    tree().DeleteItem(items[0]);
    tree().InsertItem(L"first", TVI_ROOT, TVI_FIRST);
    tree().SetItemText(items[2], L"renamed");
    tree().Expand(items[1], TVE_EXPAND);
    EXPECT_EQ(tree().GetItemData(items[1]), reinterpret_cast<DWORD_PTR>(&records[1]));
    EXPECT_EQ(tree().GetItemData(items[2]), reinterpret_cast<DWORD_PTR>(&records[2]));
}

TEST_F(TreeCtrlTest, ClicksTellTheParentWithTheItemUnderTheCursor) {
    const HTREEITEM g = tree().InsertItem(L"Group");
    const HTREEITEM p = tree().InsertItem(L"Peer", g);
    // Expanded and laid out before clicking, so that Peer has a rectangle to hit.
    tree().Expand(g, TVE_EXPAND);
    WindowProbe::ProcessEvents();

    // A left click on an unselected item sends TVN_SELCHANGED first and then NM_CLICK, and both
    // record Peer as the item under the cursor.
    ListsMouse::Click(tree(), CentreOfText(p));
    ASSERT_EQ(dialog.notices.size(), 2u);
    EXPECT_EQ(dialog.notices[0].code, TVN_SELCHANGED);
    EXPECT_EQ(dialog.notices[0].itemUnderCursor, p);
    EXPECT_EQ(dialog.notices[1].code, NM_CLICK);
    EXPECT_EQ(dialog.notices[1].id, ListsTestDialog::IDC_TREE);
    EXPECT_EQ(dialog.notices[1].itemUnderCursor, p);
    EXPECT_EQ(tree().GetSelectedItem(), p);

    dialog.notices.clear();
    // A right click reports NM_RCLICK only and leaves the selection on Peer.
    ListsMouse::Click(tree(), CentreOfText(g), Qt::RightButton);
    ASSERT_EQ(dialog.notices.size(), 1u);
    EXPECT_EQ(dialog.notices[0].code, NM_RCLICK);
    EXPECT_EQ(dialog.notices[0].itemUnderCursor, g);
    EXPECT_EQ(tree().GetSelectedItem(), p);
}

TEST_F(TreeCtrlTest, DoubleClickTellsTheParentAndTogglesAGroup) {
    const HTREEITEM g = tree().InsertItem(L"Group");
    tree().InsertItem(L"Peer", g);
    WindowProbe::ProcessEvents();
    // The first click of the pair selects Group and reports NM_CLICK. The second sends NM_DBLCLK
    // and expands the collapsed group.
    ListsMouse::DoubleClick(tree(), CentreOfText(g));
    std::vector<UINT> codes;
    for (const auto& notice : dialog.notices) codes.push_back(notice.code);
    EXPECT_EQ(codes, (std::vector<UINT>{TVN_SELCHANGED, NM_CLICK, NM_DBLCLK}));
    EXPECT_EQ(dialog.notices.back().itemUnderCursor, g);
    EXPECT_TRUE(tree().GetItemState(g, TVIS_EXPANDED));
}

TEST_F(TreeCtrlTest, CheckBoxTogglesAfterTheParentWasTold) {
    const HTREEITEM a = tree().InsertItem(L"A");
    const HTREEITEM b = tree().InsertItem(L"B");
    tree().SetCheck(b, TRUE);
    WindowProbe::ProcessEvents();

    UINT flags = 0;
    const QPoint box = CentreOfCheckBox(a);
    EXPECT_EQ(tree().HitTest(CPoint(box.x(), box.y()), &flags), a);
    EXPECT_EQ(flags, TVHT_ONITEMSTATEICON);
    EXPECT_EQ(tree().HitTest(CPoint(CentreOfText(a).x(), CentreOfText(a).y()), &flags), a);
    EXPECT_EQ(flags, TVHT_ONITEMLABEL);
    // (100, 190) lies below both rows inside the 200-pixel-high tree, so it hits no item.
    EXPECT_EQ(tree().HitTest(CPoint(100, 190), &flags), nullptr);
    EXPECT_EQ(flags, TVHT_NOWHERE);

    // checkedThen is taken while the notice is handled. It reads false while GetCheck is true
    // afterwards, which shows that the box toggles only after NM_CLICK reaches the parent. Box B
    // then goes the other way, from checked to clear.
    ListsMouse::Click(tree(), box);
    ASSERT_FALSE(dialog.notices.empty());
    EXPECT_EQ(dialog.notices.back().code, NM_CLICK);
    EXPECT_FALSE(dialog.notices.back().checkedThen);
    EXPECT_TRUE(tree().GetCheck(a));
    ListsMouse::Click(tree(), CentreOfCheckBox(b));
    EXPECT_TRUE(dialog.notices.back().checkedThen);
    EXPECT_FALSE(tree().GetCheck(b));
    // A click on the label leaves the check box as it was.
    ListsMouse::Click(tree(), CentreOfText(a));
    EXPECT_TRUE(tree().GetCheck(a));
}

TEST_F(TreeCtrlTest, SelectingInCodeTellsTheParentToo) {
    const HTREEITEM a = tree().InsertItem(L"A");
    const HTREEITEM b = tree().InsertItem(L"B");
    // Both calls notify, and notices[0] is the selection of A.
    tree().SelectItem(a);
    tree().SelectItem(b);
    ASSERT_EQ(dialog.notices.size(), 2u);
    EXPECT_EQ(dialog.notices[1].code, TVN_SELCHANGED);
    EXPECT_EQ(dialog.notices[1].itemUnderCursor, b);
    dialog.notices.clear();
    // Deleting everything clears the selection without sending TVN_SELCHANGED.
    tree().DeleteAllItems();
    EXPECT_TRUE(dialog.notices.empty());
    EXPECT_EQ(tree().GetSelectedItem(), nullptr);
}

// As the system's tree: the selection covers the item's text and leaves the
// indent before it plain.
TEST_F(TreeCtrlTest, TheSelectionHighlightsTheTextOnly) {
    const HTREEITEM group = tree().InsertItem(L"Group");
    const HTREEITEM item = tree().InsertItem(L"Item", group);
    tree().Expand(group, TVE_EXPAND);
    tree().SelectItem(item);
    WindowProbe::ProcessEvents();
    CRect text;
    ASSERT_TRUE(tree().GetItemRect(item, &text, TRUE));
    const QImage shown = tree().GetWidget()->grab().toImage();
    const QColor highlight = tree().GetWidget()->palette().color(QPalette::Highlight);
    const int row = text.CenterPoint().y;
    // One pixel inside the text's left edge must be painted in the palette's highlight colour.
    EXPECT_EQ(shown.pixelColor(text.left + 1, row), highlight);
    // Every column up to 20 pixels short of the text must not be highlighted, which covers the
    // indent. The strip of 20 pixels next to the text is left unchecked.
    for (int x = 0; x < text.left - 20; ++x) EXPECT_NE(shown.pixelColor(x, row), highlight) << "column " << x;
}

}  // namespace
