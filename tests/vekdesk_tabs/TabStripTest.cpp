/*
 * Tests the tab strip that holds chat panes. Each fixture opens a StripHost, creates one
 * TestChatPane per peer that reports to the shared PaneJournal, and adds it as a tab. The tests
 * then drive the strip with clicks, pointer moves and messages. They check the tab count and
 * order, the selection, which panes are visible or still live, the WM_TAB_CHANGED and
 * WM_TAB_CLOSED notifications the host recorded, and the journal's counts of close calls and
 * deletions. Peers are held through unique_ptr, so the addresses the strip uses as tab keys stay
 * fixed while the vector grows. Selecting helpers clear host.told, so each test counts only what
 * its own action caused.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "conversations/CMyTabCtrl.h"
#include "EventWait.h"
#include "HandleTable.h"
#include "main/VekDeskMessages.h"
#include "StripHost.h"
#include "TestChatPane.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

namespace {

// Builds a user record with only its name set.
strUserInfo Colleague(const wchar_t* name) {
    strUserInfo user;
    user.name = name;
    return user;
}

class TabStripTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Open()); }

    // One pane per peer, in tab order; the first tab selected and shown.
    void AddTabs(int count) {
        for (int i = 0; i < count; ++i) AddTab();
        host.strip.SelectPane(panes.front());
        host.told.clear();
    }
    TestChatPane* AddTab() {
        // Every peer gets the same name, so tabs are told apart by the record's address, never by
        // caption.
        peers.push_back(std::make_unique<strUserInfo>(Colleague(L"同事")));
        panes.push_back(TestChatPane::Make(journal, host.strip, peers.back().get(), CRect(0, 0, 600, 272)));
        host.strip.AddPane(panes.back(), peers.back().get(), 0);
        return panes.back();
    }
    void Select(int index) {
        host.strip.SelectPane(panes[index]);
        host.told.clear();
    }
    void ClickCloseGlyphOf(int index) {
        // Clicks the centre of the glyph rectangle that CloseGlyphRect derives from the tab's
        // current rectangle, in the strip's client coordinates.
        const CRect glyph = CMyTabCtrl::CloseGlyphRect(host.strip.GetTabRect(index));
        WindowProbe::LeftClick(&host.strip, glyph.CenterPoint().x, glyph.CenterPoint().y);
    }
    bool PaneAlive(int index) const { return HandleTable::IsLive(handles()[index]); }
    std::vector<HWND> handles() const {
        std::vector<HWND> result;
        // Reads each pane's handle at the time of the call.
        for (TestChatPane* pane : panes) result.push_back(pane->m_hWnd);
        return result;
    }
    std::vector<const strPeerInfo*> TabPeers() const {
        std::vector<const strPeerInfo*> result;
        for (int i = 0; i < host.strip.GetItemCount(); ++i) result.push_back(host.strip.GetTabInfo(i)->peer);
        return result;
    }

    // The strip's tip as the operator reads it, without its colour.
    QString TipText() const { return QTextDocumentFragment::fromHtml(host.strip.GetWidget()->toolTip()).toPlainText(); }

    PaneJournal journal;
    StripHost host;
    std::vector<std::unique_ptr<strUserInfo>> peers;
    std::vector<TestChatPane*> panes;
};

// Closing the selected tab through its glyph: the tab that moves into its
// place is selected, or the new last one.
struct RemoveCase {
    int tabs;
    int closed;
    int expectedSelection;  // by original index; -1: none left
};

class TabStripRemoveTest : public TabStripTest, public testing::WithParamInterface<RemoveCase> {};

// Tracing the cases: closing tab 2 of 3 selects tab 1, the new last one. Closing tab 0 or tab 1
// selects the tab that moves into its place, which is 1 or 2 by original index. Closing the only
// tab selects nothing.
TEST_P(TabStripRemoveTest, SelectsTheNextTabAndShowsIt) {
    const RemoveCase c = GetParam();
    AddTabs(c.tabs);
    // The handles are taken before the close, because closing deletes the pane whose handle is
    // checked afterwards.
    const std::vector<HWND> before = handles();
    Select(c.closed);

    ClickCloseGlyphOf(c.closed);

    EXPECT_EQ(journal.closeChatCalls, 1);
    EXPECT_EQ(journal.deleted, 1);
    EXPECT_FALSE(HandleTable::IsLive(before[c.closed]));
    EXPECT_EQ(host.strip.GetItemCount(), c.tabs - 1);
    std::vector<const strPeerInfo*> left;
    for (int i = 0; i < c.tabs; ++i)
        if (i != c.closed) left.push_back(peers[i].get());
    EXPECT_EQ(TabPeers(), left);
    // With no tab left, the host hears one WM_TAB_CLOSED and no change of tab.
    if (c.expectedSelection < 0) {
        EXPECT_EQ(host.Count(WM_TAB_CHANGED), 0);
        EXPECT_EQ(host.Count(WM_TAB_CLOSED), 1);
        return;
    }
    EXPECT_EQ(host.strip.GetTabInfo(host.strip.GetCurSel())->peer, peers[c.expectedSelection].get());
    EXPECT_EQ(host.Count(WM_TAB_CLOSED), 0);
    ASSERT_FALSE(host.told.empty());
    // When a tab remains, the last recorded notification names the newly selected peer, and only
    // that peer's pane is visible.
    EXPECT_EQ(host.told.back().peer, peers[c.expectedSelection].get());
    for (int i = 0; i < c.tabs; ++i) {
        if (i == c.closed) continue;
        EXPECT_EQ(panes[i]->IsWindowVisible() != FALSE, i == c.expectedSelection) << "pane " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TabStripRemoveTest,
                         testing::Values(RemoveCase{3, 2, 1}, RemoveCase{3, 0, 1}, RemoveCase{3, 1, 2},
                                         RemoveCase{1, 0, -1}));

// The glyph of a tab that is not selected acts as a plain tab click: CloseChat is never called.
TEST_F(TabStripTest, CloseGlyphOfAnUnselectedTabOnlySelectsIt) {
    AddTabs(3);
    ClickCloseGlyphOf(2);
    EXPECT_EQ(journal.closeChatCalls, 0);
    EXPECT_EQ(host.strip.GetItemCount(), 3);
    EXPECT_EQ(host.strip.GetCurSel(), 2);
    EXPECT_TRUE(panes[2]->IsWindowVisible());
    EXPECT_FALSE(panes[0]->IsWindowVisible());
}

// CloseChat is asked once. Refusing keeps the tab, the window and the peer-to-pane mapping as they
// were.
TEST_F(TabStripTest, APaneThatRefusesKeepsItsTabAndWindow) {
    AddTabs(2);
    panes[0]->refuseClose = true;
    ClickCloseGlyphOf(0);
    EXPECT_EQ(journal.closeChatCalls, 1);
    EXPECT_EQ(host.strip.GetItemCount(), 2);
    EXPECT_TRUE(PaneAlive(0));
    EXPECT_EQ(host.strip.GetPane(peers[0].get()), panes[0]);
    EXPECT_EQ(host.Count(WM_TAB_CLOSED), 0);
}

// A group conversation asks before it closes, in an event loop of its own;
// meanwhile the container may end every conversation and new ones may arrive.
// Afterwards the strip looks for the asking tab again and, finding none,
// leaves the new tabs alone.
class TabStripChangedWhileAskingTest : public TabStripTest, public testing::WithParamInterface<int> {};

// The whileAsking hook runs inside the close. RemoveAll ends both original panes, which is where
// the journal's two deletions come from, and then 0 or 2 new tabs arrive. After the close the
// strip holds exactly the new tabs, each with a live pane.
TEST_P(TabStripChangedWhileAskingTest, LeavesTheTabsThatCameMeanwhile) {
    const int arriving = GetParam();
    AddTabs(2);
    Select(1);
    std::vector<HWND> fresh;
    panes[1]->whileAsking = [&] {
        host.strip.RemoveAll();
        for (int i = 0; i < arriving; ++i) fresh.push_back(AddTab()->m_hWnd);
    };

    ClickCloseGlyphOf(1);

    EXPECT_EQ(journal.closeChatCalls, 1);
    EXPECT_EQ(journal.deleted, 2);
    EXPECT_EQ(host.strip.GetItemCount(), arriving);
    for (int i = 0; i < arriving; ++i) {
        EXPECT_TRUE(HandleTable::IsLive(fresh[static_cast<size_t>(i)])) << i;
        EXPECT_EQ(host.strip.GetTabInfo(i)->pane, fresh[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(host.Count(WM_TAB_CLOSED), 0);
}

INSTANTIATE_TEST_SUITE_P(Arriving, TabStripChangedWhileAskingTest, testing::Values(0, 2));

// Once the pane has destroyed itself, GetPane no longer finds it. The WM_SIZE layout pass and the
// click at index 0 both land on what remains: the click reaches peer 1's tab and calls no
// CloseChat, and peer 1's pane stays shown.
TEST_F(TabStripTest, APaneThatDestroyedItselfIsNeverTouchedAgain) {
    AddTabs(2);
    panes[0]->DestroyWindow();  // the pane deletes itself
    ASSERT_EQ(journal.deleted, 1);
    EXPECT_EQ(host.strip.GetPane(peers[0].get()), nullptr);
    host.strip.SendMessage(WM_SIZE, 0, MAKELPARAM(600, 300));
    ClickCloseGlyphOf(0);
    EXPECT_EQ(journal.closeChatCalls, 0);
    EXPECT_EQ(host.strip.GetItemCount(), 1);
    EXPECT_EQ(host.strip.GetTabInfo(0)->peer, peers[1].get());
    EXPECT_TRUE(panes[1]->IsWindowVisible());
}

// One of the three panes is already gone. Destroying the host ends the other two through closeNow,
// never through CloseChat, for three deletions in all.
TEST_F(TabStripTest, GoingAwayEndsEveryConversationWithoutQuestions) {
    AddTabs(3);
    panes[1]->DestroyWindow();
    host.DestroyWindow();
    EXPECT_EQ(journal.closeNowCalls, 2);
    EXPECT_EQ(journal.closeChatCalls, 0);
    EXPECT_EQ(journal.deleted, 3);
}

TEST_F(TabStripTest, ReKeyingGivesTheTabTheNewRecordAndTheGroupCaption) {
    AddTabs(2);
    strGroupInfo group;
    // wParam carries the new record and lParam the old one it replaces.
    host.strip.SendMessage(WM_CHANGE_PANE_ID, reinterpret_cast<WPARAM>(&group), reinterpret_cast<LPARAM>(peers[1].get()));
    EXPECT_EQ(host.strip.GetPane(&group), panes[1]);
    EXPECT_EQ(host.strip.GetPane(peers[1].get()), nullptr);
    ASSERT_EQ(host.told.size(), 1u);
    EXPECT_EQ(host.told[0].peer, &group);
    auto* bar = qobject_cast<QTabBar*>(host.strip.GetWidget());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->tabText(1), QString::fromWCharArray(L"多人对话"));

    strGroupInfo unknown;
    // An old record that no tab holds changes nothing and sends no notification.
    host.strip.SendMessage(WM_CHANGE_PANE_ID, reinterpret_cast<WPARAM>(&group), reinterpret_cast<LPARAM>(&unknown));
    EXPECT_EQ(host.told.size(), 1u);
}

TEST_F(TabStripTest, MarksStayUntilTheTabIsShown) {
    AddTabs(3);
    EXPECT_TRUE(host.strip.IsCurrent(peers[0].get()));
    // The current tab is marked too. Marks clear only when their own tab is selected, as the later
    // Select calls show.
    host.strip.SetNewMessage(peers[0].get());
    host.strip.SetNewMessage(peers[2].get());
    EXPECT_EQ(host.strip.GetTabInfo(0)->newMessage, 1);
    EXPECT_EQ(host.strip.GetTabInfo(1)->newMessage, 0);
    EXPECT_EQ(host.strip.GetTabInfo(2)->newMessage, 1);

    Select(2);
    EXPECT_EQ(host.strip.GetTabInfo(2)->newMessage, 0);
    EXPECT_EQ(host.strip.GetTabInfo(0)->newMessage, 1);
    Select(0);
    EXPECT_EQ(host.strip.GetTabInfo(0)->newMessage, 0);
}

// The first tab becomes the tab control's selection, as it does on its own;
// later tabs leave the selection where it was. Nothing is shown by adding.
TEST_F(TabStripTest, AddingKeepsTheSelection) {
    // With no tabs, IsCurrent(nullptr) is false.
    EXPECT_FALSE(host.strip.IsCurrent(nullptr));
    strUserInfo first = Colleague(L"甲");
    TestChatPane* pane = TestChatPane::Make(journal, host.strip, &first, CRect(0, 0, 600, 272));
    host.strip.AddPane(pane, &first, 0);
    strUserInfo later = Colleague(L"乙");
    host.strip.AddPane(TestChatPane::Make(journal, host.strip, &later, CRect(0, 0, 600, 272)), &later, 0);
    EXPECT_TRUE(host.strip.IsCurrent(&first));
    EXPECT_FALSE(host.strip.IsCurrent(&later));
    EXPECT_EQ(host.Count(WM_TAB_CHANGED), 0);
}

struct CaptionCase {
    // A factory, so each instantiation makes a fresh record of its own kind, held by a shared_ptr
    // for the duration of the test.
    std::function<std::shared_ptr<strPeerInfo>()> peer;
    const wchar_t* caption;
};

class TabStripCaptionTest : public TabStripTest, public testing::WithParamInterface<CaptionCase> {};

TEST_P(TabStripCaptionTest, CaptionAndTipFollowThePeerKind) {
    std::shared_ptr<strPeerInfo> peer = GetParam().peer();
    TestChatPane* pane = TestChatPane::Make(journal, host.strip, peer.get(), CRect(0, 0, 600, 272));
    host.strip.AddPane(pane, peer.get(), 0);
    EXPECT_EQ(CMyTabCtrl::CaptionOf(peer.get()), CString(GetParam().caption));
    auto* bar = qobject_cast<QTabBar*>(host.strip.GetWidget());
    EXPECT_EQ(bar->tabText(0), QString::fromWCharArray(GetParam().caption));

    // Over the tab its caption; over the selected tab's glyph "关闭".
    const CRect tab = host.strip.GetTabRect(0);
    // Thirty pixels into the tab is off its close glyph, so the tip is the caption.
    WindowProbe::MouseMoveTo(&host.strip, tab.left + 30, tab.CenterPoint().y, Qt::NoButton);
    EXPECT_EQ(TipText(), QString::fromWCharArray(GetParam().caption));
    host.strip.SelectPane(pane);
    const CPoint glyph = CMyTabCtrl::CloseGlyphRect(tab).CenterPoint();
    WindowProbe::MouseMoveTo(&host.strip, glyph.x, glyph.y, Qt::NoButton);
    EXPECT_EQ(TipText(), QString::fromWCharArray(L"关闭"));
}

// The mode picks the caption: 0 gives "监控", 1 gives "插入", and 2 gives an empty caption.
std::shared_ptr<strPeerInfo> Supervised(int mode) {
    auto supervised = std::make_shared<supUser>();
    supervised->mode = mode;
    return supervised;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TabStripCaptionTest,
    testing::Values(CaptionCase{[] { return std::make_shared<strUserInfo>(Colleague(L"王经理")); }, L"王经理"},
                    CaptionCase{[] {
                                    auto visitor = std::make_shared<strWebInfo>();
                                    visitor->displayName = L"3_访客";
                                    return visitor;
                                },
                                L"3_访客"},
                    CaptionCase{[] { return std::make_shared<strGroupInfo>(); }, L"多人对话"},
                    CaptionCase{[] { return Supervised(0); }, L"监控"},
                    CaptionCase{[] { return Supervised(1); }, L"插入"},
                    CaptionCase{[] { return Supervised(2); }, L""}));

// The tip comes once the pointer rested 150 ms, in blue, over a window that
// is not active too.
TEST_F(TabStripTest, TheTipShowsInBlueAfterItsDelay) {
    AddTabs(1);
    // Hides any tip left over from an earlier test and waits until it is gone, so the visibility
    // checks below can only see this test's tip.
    QToolTip::hideText();
    ASSERT_TRUE(EventWait::Until([] { return !QToolTip::isVisible(); }));
    const CRect tab = host.strip.GetTabRect(0);
    WindowProbe::MouseMoveTo(&host.strip, tab.left + 30, tab.CenterPoint().y, Qt::NoButton);
    EXPECT_FALSE(QToolTip::isVisible()) << "not before the delay";
    EXPECT_TRUE(host.strip.GetWidget()->testAttribute(Qt::WA_AlwaysShowToolTips));
    ASSERT_TRUE(EventWait::Until([] { return QToolTip::isVisible(); }));
    // The tip is the caption wrapped in a blue font tag.
    EXPECT_EQ(QToolTip::text(), QString::fromWCharArray(L"<font color=\"#0000ff\">同事</font>"));
    QToolTip::hideText();
}

// Tabs sized by their captions are never narrower than 100 pixels.
TEST_F(TabStripTest, NoTabIsNarrowerThanTheLeastWidth) {
    // A zero item size lets captions set the tab widths. The ASSERT_LT makes sure the caption
    // alone is narrower than the least width, so the later check of 100 means something.
    host.strip.SetItemSize(CSize());
    AddTabs(1);
    ASSERT_LT(host.strip.GetTabRect(0).Width(), CMyTabCtrl::kMinTabWidth);
    host.strip.SetMinTabWidth(CMyTabCtrl::kMinTabWidth);
    EXPECT_EQ(host.strip.GetTabRect(0).Width(), 100);
}

// The glyph is painted inside the tab's rectangle shrunk by a pixel, a pixel
// left of and below where a click closes the tab.
TEST_F(TabStripTest, TheCloseGlyphIsPaintedFromTheShrunkTab) {
    // A uniformly red close picture makes every glyph pixel red, so sampling single pixels shows
    // exactly where the glyph was drawn.
    QImage red(48, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString((TestProgramFolder::Path() / "Skin/Default/redClose.png").string())));
    host.strip.SetTabImages(L"Skin\\Default\\button.bmp", L"Skin\\Default\\tabbar_background.bmp",
                            L"Skin\\Default\\buttonIco.bmp", L"Skin\\Default\\redClose.png");
    AddTabs(1);
    const QImage strip = host.strip.GetWidget()->grab().toImage();
    const CRect tab = host.strip.GetTabRect(0);
    // These two points fall inside the painted glyph. The two after them lie one pixel outside it:
    // to the right, and above.
    EXPECT_EQ(strip.pixelColor(tab.right - 21, tab.top + 7), QColor(Qt::red));
    EXPECT_EQ(strip.pixelColor(tab.right - 6, tab.bottom - 8), QColor(Qt::red));
    EXPECT_NE(strip.pixelColor(tab.right - 5, tab.CenterPoint().y), QColor(Qt::red));
    EXPECT_NE(strip.pixelColor(tab.right - 21, tab.top + 6), QColor(Qt::red));
}

TEST_F(TabStripTest, UpdatedCaptionFollowsTheRecord) {
    AddTabs(1);
    peers[0]->name = L"新名字";
    // Changing the record's name alone does not change the tab; UpdateCaption reads the record
    // again.
    host.strip.UpdateCaption(peers[0].get());
    auto* bar = qobject_cast<QTabBar*>(host.strip.GetWidget());
    EXPECT_EQ(bar->tabText(0), QString::fromWCharArray(L"新名字"));
}

TEST_F(TabStripTest, ResizingPlacesEveryPaneAboveTheBar) {
    AddTabs(2);
    // After resizing to 500 x 250, every pane, including hidden ones, fills the width above the
    // bar and has seen at least one resize.
    host.strip.MoveWindow(0, 0, 500, 250);
    for (TestChatPane* pane : panes) {
        CRect rect;
        pane->GetWindowRect(&rect);
        host.strip.ScreenToClient(&rect);
        EXPECT_EQ(rect, CRect(0, 0, 500, 250 - CMyTabCtrl::kBarHeight));
        EXPECT_GE(pane->resized, 1);
    }
}

// Ten tabs of 100 pixels do not fit 600: the skinned arrows scroll them.
TEST_F(TabStripTest, OverflowingTabsGetSkinnedArrowsThatScrollThem) {
    // Four tabs of 100 take 400 of 600 pixels, so no spin exists yet. Ten tabs take 1000, which
    // creates one.
    AddTabs(4);
    EXPECT_EQ(host.strip.GetSpin(), nullptr);
    AddTabs(6);
    CSkinSpinButton* spin = host.strip.GetSpin();
    ASSERT_NE(spin, nullptr);
    EXPECT_TRUE(spin->IsWindowVisible());
    CRect place;
    spin->GetWindowRect(&place);
    host.strip.ScreenToClient(&place);
    // That is a 64 x 28 rectangle from (535, 272) to (599, 300).
    EXPECT_EQ(place, CRect(600 - 65, 300 - 28, 600 - 1, 300));
    EXPECT_EQ(spin->GetRangeState(), CSkinSpinButton::AT_MIN);

    const CRect firstBefore = host.strip.GetTabRect(0);
    // Each step scrolls one tab. Tab 0 moves left by its own width, and the state leaves AT_MIN.
    WindowProbe::LeftClick(spin, 50, 14);  // right arrow
    EXPECT_EQ(host.strip.GetFirstVisibleTab(), 1);
    EXPECT_EQ(host.strip.GetTabRect(0).left, firstBefore.left - firstBefore.Width());
    EXPECT_EQ(spin->GetRangeState(), CSkinSpinButton::INSIDE);

    // Clicking a scrolled tab selects that tab.
    const CRect second = host.strip.GetTabRect(1);
    WindowProbe::LeftClick(&host.strip, second.left + 30, second.CenterPoint().y);
    EXPECT_EQ(host.strip.GetCurSel(), 1);

    // Ten more steps are more than the range allows, so the position stops at upper. The state
    // becomes AT_MAX and the last tab ends at or before the spin's left edge.
    for (int i = 0; i < 10; ++i) WindowProbe::LeftClick(spin, 50, 14);
    int lower = 0, upper = 0;
    spin->GetRange32(lower, upper);
    EXPECT_EQ(host.strip.GetFirstVisibleTab(), upper);
    EXPECT_EQ(spin->GetRangeState(), CSkinSpinButton::AT_MAX);
    EXPECT_LE(host.strip.GetTabRect(9).right, place.left);

    // Closing tabs until they fit hides the arrows and unscrolls the row.
    for (int i = 0; i < 5; ++i) {
        // Each tab is selected first, because a glyph click on an unselected tab would only select
        // it. Closing tabs 9 down to 5 leaves five tabs, 500 pixels, which fit in 600.
        host.strip.SelectPane(panes[static_cast<size_t>(9 - i)]);
        ClickCloseGlyphOf(host.strip.GetCurSel());
    }
    EXPECT_FALSE(spin->IsWindowVisible());
    EXPECT_EQ(host.strip.GetFirstVisibleTab(), 0);
}

}  // namespace
