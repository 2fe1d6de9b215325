// A server page in a pane of the tabbed main window that asks for its own
// tab as it loads, as the local server's bridge page does with ChangeTab(3)
// when it is the 数据统计 page: it loads once, and again each time the
// operator comes back to its tab from another. A page that takes the
// operator elsewhere and asks for its own tab again keeps itself.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWebEngineView>
#include <fstream>

#include "CInfoMgr.h"
#include "common/CDataDlg.h"
#include "conversations/CIntegratedDlg.h"
#include "EventWait.h"
#include "LoggedOnPages.h"
#include "main/VekDeskDlg.h"
#include "MsgCodes.h"
#include "SystemMessageBox.h"
#include "TestProgramFolder.h"
#include "VisibilityCounter.h"

// Named, since the suite's files are compiled together.
namespace tab_pane_reload {

class TabPaneReloadTest : public LoggedOnPagesTest {
protected:
    void TearDown() override {
        if (IsWindow(windowHandle_)) window_->DestroyWindow();
        LoggedOnPagesTest::TearDown();
    }
    // A tabbed main window whose data pane counts its page loads.
    void OpenWindow() {
        window_ = CreateForm<VekDeskDlg>();
        ASSERT_NE(window_, nullptr);
        windowHandle_ = window_->GetSafeHwnd();
        QWebEngineView* view = Browser(VekDeskDlg::IDC_TAB_DATA).View();
        QObject::connect(view, &QWebEngineView::loadStarted, view, [this] { ++loadsStarted_; });
        QObject::connect(view, &QWebEngineView::loadFinished, view, [this] { ++loadsFinished_; });
        page_.Use(Browser(VekDeskDlg::IDC_TAB_DATA));
        // The first tab, which the window shows on a posted command, is in front.
        ASSERT_TRUE(EventWait::Until([&] { return InFront(VekDeskDlg::IDC_TAB_TALK); }));
    }
    void NamePages() override {
        const std::string server = "http://127.0.0.1:" + std::to_string(page_.Server().HttpPort());
        std::ofstream(TestProgramFolder::Path() / "VekClient.ini")
            << "[Web]\r\nCrmUrl=" << server << "/crm.html?uid=%d&pwd=%s\r\n"
            << "DataUrl=" << server << "/bridge.html\r\n";
    }
    CWnd* PaneOf(UINT tabId) const {
        for (const strTabPaneInfo& entry : window_->GetTabPanes()) {
            if (static_cast<UINT>(entry.tabId) == tabId) return entry.pane;
        }
        return nullptr;
    }
    CDataDlg* Pane(UINT tabId) const { return static_cast<CDataDlg*>(PaneOf(tabId)); }
    CHtmlCtrl& Browser(UINT tabId) const { return Pane(tabId)->m_browser; }
    bool InFront(UINT tabId) const {
        return window_->GetCurrentTab() == tabId && (PaneOf(tabId)->GetStyle() & WS_VISIBLE) != 0;
    }
    void ClickTab(UINT tabId) { window_->SendMessage(WM_COMMAND, MAKEWPARAM(tabId, BN_CLICKED)); }
    // The page in the data pane has loaded, and its ChangeTab(3) was answered.
    bool PageAnswered() {
        return EventWait::Until([&] {
            return page_.Evaluate("window.results !== undefined && results.ChangeTab === 0").toBool() &&
                   loadsFinished_ == loadsStarted_;
        }, 20000);
    }

    VekDeskDlg* window_ = nullptr;
    HWND windowHandle_ = nullptr;
    int loadsStarted_ = 0;
    int loadsFinished_ = 0;
};

TEST_F(TabPaneReloadTest, APageAskingForItsOwnTabLoadsOnceAndAgainWhenItsTabComesBack) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ClickTab(VekDeskDlg::IDC_TAB_DATA);
    ASSERT_TRUE(PageAnswered());
    EXPECT_TRUE(InFront(VekDeskDlg::IDC_TAB_DATA));
    EXPECT_EQ(loadsStarted_, 1);

    ClickTab(VekDeskDlg::IDC_TAB_CRM);
    ASSERT_TRUE(InFront(VekDeskDlg::IDC_TAB_CRM));
    ClickTab(VekDeskDlg::IDC_TAB_DATA);
    ASSERT_TRUE(EventWait::Until([&] { return loadsStarted_ == 2; }));
    ASSERT_TRUE(PageAnswered());
    EXPECT_TRUE(InFront(VekDeskDlg::IDC_TAB_DATA));
    EXPECT_EQ(loadsStarted_, 2);
}

// The 数据统计 page supervises a conversation, which takes the operator to
// the conversations tab, and asks for its own tab again: right away, or
// after a box of its own that the operator closes, the call then waiting
// behind the box. Its tab comes back with the page as it was. Asked by
// another tab's page, the data tab still comes back with its page loaded
// again.
TEST_F(TabPaneReloadTest, APageThatSupervisesAndAsksForItsOwnTabAgainKeepsItself) {
    struct Case {
        const char* name;
        const wchar_t* chatId;
        // Calls of the page between the supervision and ChangeTab.
        const char* between;
        int boxes;
    };
    const Case cases[] = {
        {"right away", L"chat-s1", "", 0},
        {"behind its box", L"chat-s2", "Comm.MessageBoxEx('请稍候', 'Vekora', 0);", 1},
    };
    // The operator closes each box of a page once it shows.
    QTimer boxCloser;
    QObject::connect(&boxCloser, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->buttons().front()->click();
    });
    boxCloser.start(50);
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ClickTab(VekDeskDlg::IDC_TAB_DATA);
    ASSERT_TRUE(PageAnswered());
    page_.Evaluate("window.mark = 'kept'; true");
    VisibilityCounter conversations(AreaOf(*window_)->GetWidget());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString chatId = QString::fromWCharArray(c.chatId);
        const int conversationsShown = conversations.shown;
        const int boxesShown = SystemMessageBox::ShownCount();
        page_.Evaluate("window.asked = null;"
                       "Comm.SuperviseUser('VKEY-S', '1002', '1001', '" + chatId + "', '257');" + c.between +
                       "Comm.ChangeTab(3, 6, 6).then(function (hr) { window.asked = hr; }); true");
        EXPECT_TRUE(page_.WaitFor("window.asked === 0"));
        EXPECT_EQ(SentFrames(MSG_SUPERVISE_USER, 2).size(), 2u);
        const supUser* supervision = CInfoMgr::Instance()->FindSupUser(c.chatId);
        ASSERT_NE(supervision, nullptr);
        EXPECT_NE(AreaOf(*window_)->GetTabStrip().GetPane(supervision), nullptr);
        EXPECT_EQ(conversations.shown, conversationsShown + 1);
        EXPECT_EQ(SystemMessageBox::ShownCount(), boxesShown + c.boxes);
        EXPECT_TRUE(InFront(VekDeskDlg::IDC_TAB_DATA));
        EXPECT_EQ(page_.Evaluate("window.mark").toString(), QString("kept"));
        EXPECT_EQ(loadsStarted_, 1);
    }

    ClickTab(VekDeskDlg::IDC_TAB_CRM);
    page_.Use(Browser(VekDeskDlg::IDC_TAB_CRM));
    ASSERT_TRUE(page_.WaitFor("location.pathname === '/crm.html' && document.readyState === 'complete'"));
    page_.Evaluate("Comm.ChangeTab(3, 6, 6); true");
    ASSERT_TRUE(EventWait::Until([&] { return loadsStarted_ == 2; }));
    page_.Use(Browser(VekDeskDlg::IDC_TAB_DATA));
    ASSERT_TRUE(PageAnswered());
    EXPECT_TRUE(InFront(VekDeskDlg::IDC_TAB_DATA));
}

}  // namespace tab_pane_reload
