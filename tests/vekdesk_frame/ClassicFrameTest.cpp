#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTabBar>
#include <string>

#include "CDefaultButton.h"
#include "ContainerFixture.h"
#include "FrameOwner.h"
#include "HandleTable.h"
#include "main/VekDeskMessages.h"
#include "WindowProbe.h"

namespace {

class ClassicFrameTest : public ContainerFixture<FrameOwner> {
protected:
    void SetUp() override {
        ContainerFixture::SetUp();
        second.displayName = L"12_上海访客";
    }
    CClassicFrameDlg& frame() { return container(); }
    CString Caption() {
        CString text;
        frame().GetWindowText(text);
        return text;
    }
    QString TabText(int index) { return qobject_cast<QTabBar*>(strip().GetWidget())->tabText(index); }
    void ClickCloseGlyphOfSelected() {
        const CRect glyph = CMyTabCtrl::CloseGlyphRect(strip().GetTabRect(strip().GetCurSel()));
        WindowProbe::LeftClick(&strip(), glyph.CenterPoint().x, glyph.CenterPoint().y);
    }
    void ClickTab(int index) {
        const CPoint middle = strip().GetTabRect(index).CenterPoint();
        WindowProbe::LeftClick(&strip(), middle.x, middle.y);
    }
    // The caption strip as the frame's window holds it now, stale pixels and all.
    QImage CaptionStripShown() {
        WindowProbe::ProcessEvents();
        const QImage shown = QGuiApplication::primaryScreen()->grabWindow(frame().GetWidget()->winId()).toImage();
        return shown.copy(0, 0, shown.width(), 28);
    }

    strWebInfo second;
};

TEST_F(ClassicFrameTest, StartsHiddenWithItsSkinLaidOut) {
    EXPECT_FALSE(frame().IsWindowVisible());
    CRect window;
    frame().GetWindowRect(&window);
    EXPECT_EQ(window.Size(), CSize(799, 659));
    const struct {
        int id;
        CRect place;
        bool enabled;
    } parts[] = {
        {CClassicFrameDlg::IDC_MINIMIZE, CRect(CPoint(739, 8), CSize(12, 11)), true},
        {CClassicFrameDlg::IDC_MAXIMIZE, CRect(CPoint(759, 8), CSize(12, 11)), false},
        {CClassicFrameDlg::IDC_CLOSE, CRect(CPoint(779, 8), CSize(12, 11)), true},
        {CClassicFrameDlg::IDC_TAB_STRIP, CRect(CPoint(1, 25), CSize(797, 632)), true},
    };
    for (const auto& part : parts) {
        CWnd* control = frame().GetDlgItem(part.id);
        ASSERT_NE(control, nullptr) << part.id;
        EXPECT_EQ(InContainer(control), part.place) << part.id;
        EXPECT_EQ(control->IsWindowEnabled() != FALSE, part.enabled) << part.id;
    }
    EXPECT_NE(dynamic_cast<CDefaultButton*>(frame().GetDlgItem(CClassicFrameDlg::IDC_CLOSE)), nullptr);
    // Beyond the title band proper: the whole strip the caption is written in.
    EXPECT_EQ(frame().TitleBand(), CRect(10, 0, 799 - 10, 26));
}

TEST_F(ClassicFrameTest, AForwardedFrameOpensThePageShowsTheFrameAndReusesThePage) {
    const std::string first("\x01\x00" "hello", 7);
    const std::string again("\x01\x00" "again", 7);
    Deliver(&colleague, first);

    EXPECT_TRUE(frame().IsWindowVisible());
    ExpectOnlyFrame(&colleague, first);
    TestChatPane* pane = PaneOf(&colleague);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_EQ(InStrip(pane), CRect(0, 0, 798, 603));
    EXPECT_EQ(Caption(), CString(L"李四 - 对话"));

    Deliver(&colleague, again);
    EXPECT_EQ(journal.made, 1);
    ASSERT_EQ(journal.frames.size(), 2u);
    EXPECT_EQ(journal.frames[1].bytes, again);

    // Nothing happens without a peer.
    Deliver(nullptr, first);
    Open(nullptr);
    EXPECT_EQ(journal.made, 1);
    EXPECT_EQ(journal.frames.size(), 2u);
}

TEST_F(ClassicFrameTest, OpeningSwitchesBetweenConversationsAndTheCaptionFollows) {
    Open(&colleague);
    Open(&visitor);
    Open(&second);
    EXPECT_EQ(journal.made, 3);
    EXPECT_TRUE(frame().IsWindowVisible());
    EXPECT_TRUE(frame().IsCurrentPeer(&second));
    EXPECT_EQ(Caption(), CString(L"12_上海访客 - 对话"));

    Open(&colleague);
    EXPECT_EQ(journal.made, 3);
    EXPECT_TRUE(frame().IsCurrentPeer(&colleague));
    EXPECT_TRUE(PaneOf(&colleague)->IsWindowVisible());
    EXPECT_FALSE(PaneOf(&visitor)->IsWindowVisible());
    EXPECT_FALSE(PaneOf(&second)->IsWindowVisible());
    EXPECT_EQ(Caption(), CString(L"李四 - 对话"));

    // A click on a tab shows its page, and the caption names its peer.
    ClickTab(1);
    EXPECT_TRUE(frame().IsCurrentPeer(&visitor));
    EXPECT_TRUE(PaneOf(&visitor)->IsWindowVisible());
    EXPECT_FALSE(PaneOf(&colleague)->IsWindowVisible());
    EXPECT_EQ(Caption(), CString(L"7_访客 - 对话"));
}

TEST_F(ClassicFrameTest, ActivityMarksATabUntilItIsShown) {
    Open(&colleague);
    Open(&visitor);
    frame().SetNewMessage(&colleague);
    EXPECT_EQ(strip().GetTabInfo(0)->newMessage, 1);
    EXPECT_FALSE(frame().IsCurrentPeer(&colleague));
    Open(&colleague);
    EXPECT_EQ(strip().GetTabInfo(0)->newMessage, 0);
}

struct CloseCase {
    const char* name;
    UINT message;
    WPARAM wParam;
};

void PrintTo(const CloseCase& close, std::ostream* out) { *out << close.name; }

class ClassicFrameCloseTest : public ClassicFrameTest, public testing::WithParamInterface<CloseCase> {};

// The close button, and the window manager's close (its close button, Alt+F4) alike.
TEST_P(ClassicFrameCloseTest, EndsEveryConversationAndHidesTheFrame) {
    Open(&colleague);
    Open(&visitor);
    Open(&second);
    PaneOf(&visitor)->refuseClose = true;
    const HWND handles[] = {PaneOf(&colleague)->m_hWnd, PaneOf(&visitor)->m_hWnd, PaneOf(&second)->m_hWnd};

    frame().SendMessage(GetParam().message, GetParam().wParam);

    EXPECT_EQ(journal.closeNowCalls, 3);
    EXPECT_EQ(journal.deleted, 3);
    for (HWND handle : handles) EXPECT_FALSE(HandleTable::IsLive(handle));
    EXPECT_EQ(strip().GetItemCount(), 0);
    EXPECT_FALSE(frame().IsWindowVisible());
    EXPECT_TRUE(HandleTable::IsLive(frame().m_hWnd));

    // The next conversation shows the frame again with a fresh page.
    Open(&visitor);
    EXPECT_TRUE(frame().IsWindowVisible());
    EXPECT_EQ(journal.made, 4);
}

INSTANTIATE_TEST_SUITE_P(Ways, ClassicFrameCloseTest,
                         testing::Values(CloseCase{"CloseButton", WM_COMMAND, CClassicFrameDlg::IDC_CLOSE},
                                         CloseCase{"WindowManagersClose", WM_SYSCOMMAND, SC_CLOSE}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(ClassicFrameTest, ClosingTheLastTabHidesTheFrameButARefusingPageKeepsIt) {
    Open(&colleague);
    PaneOf(&colleague)->refuseClose = true;
    ClickCloseGlyphOfSelected();
    EXPECT_EQ(journal.closeChatCalls, 1);
    EXPECT_NE(PaneOf(&colleague), nullptr);
    EXPECT_TRUE(frame().IsWindowVisible());

    PaneOf(&colleague)->refuseClose = false;
    ClickCloseGlyphOfSelected();
    EXPECT_EQ(PaneOf(&colleague), nullptr);
    EXPECT_EQ(journal.deleted, 1);
    EXPECT_FALSE(frame().IsWindowVisible());

    Open(&colleague);
    EXPECT_TRUE(frame().IsWindowVisible());
    EXPECT_EQ(journal.made, 2);
    EXPECT_TRUE(PaneOf(&colleague)->IsWindowVisible());
}

TEST_F(ClassicFrameTest, APageThatBecomesAGroupRenamesItsTabAndTheCaption) {
    Open(&colleague);
    strGroupInfo group;
    strip().SendMessage(WM_CHANGE_PANE_ID, reinterpret_cast<WPARAM>(&group), reinterpret_cast<LPARAM>(&colleague));
    EXPECT_EQ(TabText(0), QString::fromWCharArray(L"多人对话"));
    EXPECT_EQ(Caption(), CString(L"多人对话 - 对话"));
    EXPECT_TRUE(frame().IsCurrentPeer(&group));
    EXPECT_EQ(PaneOf(&colleague), nullptr);
}

TEST_F(ClassicFrameTest, CaptionsNameEachKindOfPeer) {
    supUser watched;
    watched.mode = 0;
    supUser joined;
    joined.mode = 1;
    strGroupInfo group;
    const struct {
        strPeerInfo* peer;
        const wchar_t* caption;
    } cases[] = {
        {&colleague, L"李四 - 对话"},
        {&visitor, L"7_访客 - 对话"},
        {&group, L"多人对话 - 对话"},
        {&watched, L"监控 - 对话"},
        {&joined, L"插入 - 对话"},
    };
    for (const auto& c : cases) {
        Open(c.peer);
        EXPECT_EQ(Caption(), CString(c.caption));
    }
}

TEST_F(ClassicFrameTest, APeerUpdateRenamesTheCaptionAndTheTab) {
    Open(&visitor);
    Open(&colleague);
    visitor.displayName = L"7_改名";
    frame().SendMessage(WM_PEER_UPDATED, reinterpret_cast<WPARAM>(&visitor));
    EXPECT_EQ(TabText(0), QString::fromWCharArray(L"7_改名"));
    EXPECT_EQ(Caption(), CString(L"7_改名 - 对话"));
}

// A caption change renews every pixel of the old caption: what shows is what
// painting the whole frame afresh shows.
TEST_F(ClassicFrameTest, ANewCaptionLeavesNothingOfTheOldOne) {
    Open(&colleague);
    CaptionStripShown();
    Open(&second);
    const QImage afterChange = CaptionStripShown();
    frame().Invalidate();
    EXPECT_EQ(afterChange, CaptionStripShown());
}

TEST_F(ClassicFrameTest, CaptionTextsAndTheTitleButtons) {
    std::wstring text = L"自定义标题";
    frame().SendMessage(CClassicFrameDlg::WM_SET_FRAME_TEXT, reinterpret_cast<WPARAM>(text.c_str()));
    EXPECT_EQ(Caption(), CString(L"自定义标题"));
    text = L"%s%n";  // a name is never a format
    frame().SendMessage(CClassicFrameDlg::WM_SET_FRAME_NAME, reinterpret_cast<WPARAM>(text.c_str()));
    EXPECT_EQ(Caption(), CString(L"%s%n - 对话"));

    Open(&colleague);
    CRect window;
    frame().GetWindowRect(&window);
    EXPECT_EQ(frame().SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.left + 100, window.top + 27)), HTCAPTION);
    EXPECT_NE(frame().SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.left + 100, window.top + 28)), HTCAPTION);
    frame().SendMessage(WM_COMMAND, CClassicFrameDlg::IDC_MINIMIZE);
    EXPECT_TRUE(frame().IsIconic());
    Open(&visitor);
    EXPECT_FALSE(frame().IsIconic());
    EXPECT_TRUE(frame().IsWindowVisible());
}

// The empty frame hides as well.
TEST_F(ClassicFrameTest, LeavingTheConversationsDestroysEveryPageWithoutEndingItAndHides) {
    ExpectLeavingDestroysEveryPaneUnended();
    EXPECT_FALSE(frame().IsWindowVisible());
}

TEST_F(ClassicFrameTest, EnterAndEscapeLeaveTheFrameOpen) {
    Open(&colleague);
    frame().SendMessage(WM_COMMAND, IDOK);
    frame().SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(frame().IsWindowVisible());
    EXPECT_EQ(journal.deleted, 0);
}

TEST_F(ClassicFrameTest, DestroyingTheFrameEndsItsPagesAndDeletesIt) {
    Open(&colleague);
    Open(&visitor);
    owner.CloseFrame();
    EXPECT_EQ(journal.closeNowCalls, 2);
    EXPECT_EQ(journal.deleted, 2);
    // The frame deleted itself: the leak check of the sanitizer run finds nothing.
}

}  // namespace
