// A server page in a pane of the tabbed main window that asks for its own
// tab as it loads, as the local server's bridge page does with ChangeTab(3)
// when it is the 数据统计 page: it loads once, and again each time the
// operator comes back to its tab from another.
#include <gtest/gtest.h>

#include <QWebEngineView>
#include <fstream>

#include "common/CDataDlg.h"
#include "EventWait.h"
#include "LoggedOnPages.h"
#include "main/VekDeskDlg.h"
#include "TestProgramFolder.h"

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
        QWebEngineView* view = Pane(VekDeskDlg::IDC_TAB_DATA)->m_browser.View();
        QObject::connect(view, &QWebEngineView::loadStarted, view, [this] { ++loadsStarted_; });
        QObject::connect(view, &QWebEngineView::loadFinished, view, [this] { ++loadsFinished_; });
        page_.Use(Pane(VekDeskDlg::IDC_TAB_DATA)->m_browser);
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

}  // namespace tab_pane_reload
