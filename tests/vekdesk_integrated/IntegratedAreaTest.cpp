#include <gtest/gtest.h>

#include <QTabBar>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AreaOwner.h"
#include "ContainerFixture.h"
#include "common/CDataDlg.h"
#include "HandleTable.h"
#include "main/VekDeskMessages.h"
#include "phrases/CPharseDlg.h"

namespace {

constexpr int kWidth = AreaOwner::kAreaWidth;
constexpr int kHeight = AreaOwner::kAreaHeight;

class IntegratedAreaTest : public ContainerFixture<AreaOwner> {
protected:
    CIntegratedDlg& area() { return container(); }
};

TEST_F(IntegratedAreaTest, LaysOutItsColumnsFromThePlacement) {
    const int stripTop = (kHeight - 12) / 2 - 101;
    const struct {
        CWnd* window;
        CRect expected;
    } parts[] = {
        {area().GetKnowledgePage(), CRect(CPoint(10, 5), CSize(200, 348))},
        {area().GetPhrasePicker(), CRect(CPoint(10, 362), CSize(200, kHeight - 369))},
        {area().GetVisitorPage(), CRect(CPoint(222, 5), CSize(kWidth - 227, (kHeight - 12) / 2 - 115))},
        {&strip(), CRect(CPoint(223, stripTop), CSize(kWidth - 229, kHeight - 8 - stripTop))},
        {&area().GetDivider(CIntegratedDlg::IDC_DIVIDER_LEFT), CRect(CPoint(10, 354), CSize(200, 5))},
        {&area().GetDivider(CIntegratedDlg::IDC_DIVIDER_RIGHT),
         CRect(CPoint(223, (kHeight - 12) / 2 - 109), CSize(kWidth - 229, 5))},
        {&area().GetDivider(CIntegratedDlg::IDC_DIVIDER_COLUMNS), CRect(CPoint(211, 0), CSize(5, kHeight))},
    };
    for (const auto& part : parts) {
        ASSERT_NE(part.window, nullptr);
        EXPECT_EQ(InContainer(part.window), part.expected) << part.window->GetDlgCtrlID();
    }
    EXPECT_EQ(area().GetRightColumn(), CRect(222, 5, kWidth - 5, kHeight - 7));
}

TEST_F(IntegratedAreaTest, AFrameForANewPeerMakesOnePaneAndHandsTheFrameOver) {
    const std::string first("\x01\x00" "hello", 7);
    const std::string second("\x02\x00" "again", 7);
    Deliver(&colleague, first);

    ExpectOnlyFrame(&colleague, first);
    TestChatPane* pane = PaneOf(&colleague);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->IsWindowVisible());
    CRect strip_client;
    strip().GetClientRect(&strip_client);
    EXPECT_EQ(InStrip(pane), CRect(0, 0, strip_client.Width(), strip_client.Height() - 30));

    Deliver(&colleague, second);
    EXPECT_EQ(journal.made, 1);
    ASSERT_EQ(journal.frames.size(), 2u);
    EXPECT_EQ(journal.frames[1].bytes, second);

    Deliver(nullptr, first);
    EXPECT_EQ(journal.made, 1);
    EXPECT_EQ(journal.frames.size(), 2u);

    // Another peer's pane joins the strip; the selection stays.
    Deliver(&visitor, first);
    EXPECT_EQ(journal.made, 2);
    EXPECT_TRUE(area().IsCurrentPeer(&colleague));
}

TEST_F(IntegratedAreaTest, OpenChatShowsTheChatTabAndSelectsOnePane) {
    area().SendMessage(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(&colleague));
    area().SendMessage(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(&visitor));
    area().SendMessage(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(&colleague));
    EXPECT_EQ(journal.made, 2);
    EXPECT_EQ(strip().GetItemCount(), 2);
    EXPECT_TRUE(area().IsCurrentPeer(&colleague));
    EXPECT_TRUE(PaneOf(&colleague)->IsWindowVisible());
    EXPECT_FALSE(PaneOf(&visitor)->IsWindowVisible());
    EXPECT_EQ(owner.tabsShown, (std::vector<WPARAM>{9001, 9001, 9001}));

    area().EnableWindow(FALSE);
    area().SendMessage(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(&visitor));
    EXPECT_EQ(owner.tabsShown.size(), 3u);
    EXPECT_TRUE(area().IsCurrentPeer(&visitor));
}

TEST_F(IntegratedAreaTest, MarksAndCaptionsGoToTheStrip) {
    Deliver(&visitor, std::string("\x01\x00", 2));
    area().SetNewMessage(&visitor);
    EXPECT_EQ(strip().GetTabInfo(0)->newMessage, 1);
    visitor.displayName = L"7_改名";
    area().SendMessage(WM_PEER_UPDATED, reinterpret_cast<WPARAM>(&visitor));
    auto* bar = qobject_cast<QTabBar*>(strip().GetWidget());
    EXPECT_EQ(bar->tabText(0), QString::fromWCharArray(L"7_改名"));
}

TEST_F(IntegratedAreaTest, APhraseGoesIntoTheShownChatWindowsInput) {
    const CString phrase(L"您好，请问有什么可以帮您？");
    area().SendMessage(WM_INSERT_PHRASE, reinterpret_cast<WPARAM>(&phrase));  // no window: nothing
    area().SendMessage(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(&visitor));
    area().SendMessage(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(&colleague));
    area().SendMessage(WM_INSERT_PHRASE, reinterpret_cast<WPARAM>(&phrase));
    EXPECT_EQ(PaneOf(&colleague)->InputText(), phrase);
    EXPECT_EQ(PaneOf(&visitor)->InputText(), CString());
}

TEST_F(IntegratedAreaTest, LeavingTheConversationsDestroysEveryPaneWithoutEndingIt) {
    ExpectLeavingDestroysEveryPaneUnended();
}

TEST_F(IntegratedAreaTest, EnterAndEscapeLeaveTheAreaOpen) {
    const HWND handle = area().m_hWnd;
    area().SendMessage(WM_COMMAND, IDOK);
    area().SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(HandleTable::IsLive(handle));
    EXPECT_TRUE(area().IsWindowVisible());
}

// A drag of a divider by `move` pixels (negative: up or left) moves it by
// `expected`, within its range, and the parts next to it follow.
struct DividerCase {
    int id;
    int move;
    int expected;
};

class IntegratedDividerTest : public IntegratedAreaTest, public testing::WithParamInterface<DividerCase> {
protected:
    void Drag(CDragDivider& divider, int move) {
        divider.SendMessage(WM_LBUTTONDOWN, 0, 0);
        const bool across = divider.m_type == CDragDivider::TYPE_VERTICAL;
        divider.SetPosition(across ? 2 + move : 10, across ? 10 : 2 + move);
        divider.SendMessage(WM_LBUTTONUP, 0, 0);
    }
};

TEST_P(IntegratedDividerTest, MovesThePartsWithinItsRange) {
    const DividerCase c = GetParam();
    const int d = c.expected;
    CWnd* knowledge = area().GetKnowledgePage();
    CWnd* phrases = area().GetPhrasePicker();
    CWnd* visitors = area().GetVisitorPage();
    CWnd* left = &area().GetDivider(CIntegratedDlg::IDC_DIVIDER_LEFT);
    CWnd* right = &area().GetDivider(CIntegratedDlg::IDC_DIVIDER_RIGHT);
    const std::vector<CWnd*> parts{knowledge, phrases, visitors, &strip(), left, right};
    std::vector<CRect> expected;
    for (CWnd* part : parts) expected.push_back(InContainer(part));
    CRect column = area().GetRightColumn();
    auto at = [&](CWnd* part) -> CRect& { return expected[std::find(parts.begin(), parts.end(), part) - parts.begin()]; };
    if (c.id == CIntegratedDlg::IDC_DIVIDER_LEFT) {
        at(knowledge).bottom += d;
        at(phrases).top += d;
        at(left).OffsetRect(0, d);
    } else if (c.id == CIntegratedDlg::IDC_DIVIDER_RIGHT) {
        at(visitors).bottom += d;
        at(&strip()).top += d;
        at(right).OffsetRect(0, d);
    } else {
        column.left += d;
        for (CWnd* part : {visitors, static_cast<CWnd*>(&strip()), right}) at(part).left += d;
        for (CWnd* part : {knowledge, phrases, left}) at(part).right += d;
    }

    Drag(area().GetDivider(c.id), c.move);

    for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(InContainer(parts[i]), expected[i]) << "part " << i;
    EXPECT_EQ(area().GetRightColumn(), column);
}

INSTANTIATE_TEST_SUITE_P(Cases, IntegratedDividerTest,
                         testing::Values(DividerCase{CIntegratedDlg::IDC_DIVIDER_RIGHT, -250, -200},
                                         DividerCase{CIntegratedDlg::IDC_DIVIDER_RIGHT, 80, 50},
                                         DividerCase{CIntegratedDlg::IDC_DIVIDER_RIGHT, -40, -40},
                                         DividerCase{CIntegratedDlg::IDC_DIVIDER_LEFT, -70, -50},
                                         DividerCase{CIntegratedDlg::IDC_DIVIDER_LEFT, 150, 100},
                                         DividerCase{CIntegratedDlg::IDC_DIVIDER_COLUMNS, -30, 0},
                                         DividerCase{CIntegratedDlg::IDC_DIVIDER_COLUMNS, 100, 60}));

// A call's panel gives the strip the most height, once; when the call gives
// the side back, the strip and the visitor page are as they were.
TEST_F(IntegratedAreaTest, ASidePanelChangeGivesTheStripTheMostHeightOnceAndBackAfter) {
    const CRect before = InContainer(&strip());
    const CRect visitorsBefore = InContainer(area().GetVisitorPage());
    area().SendMessage(WM_SIDE_PANEL_CHANGED, SIDE_PANEL_RELEASED);
    EXPECT_EQ(InContainer(&strip()), before) << "nothing to give back";
    area().SendMessage(WM_SIDE_PANEL_CHANGED, SIDE_PANEL_TAKEN);
    EXPECT_EQ(InContainer(&strip()).top, before.top - 200);
    area().SendMessage(WM_SIDE_PANEL_CHANGED, SIDE_PANEL_TAKEN);
    EXPECT_EQ(InContainer(&strip()).top, before.top - 200);
    area().SendMessage(WM_SIDE_PANEL_CHANGED, SIDE_PANEL_RELEASED);
    EXPECT_EQ(InContainer(&strip()), before);
    EXPECT_EQ(InContainer(area().GetVisitorPage()), visitorsBefore);
}

}  // namespace
