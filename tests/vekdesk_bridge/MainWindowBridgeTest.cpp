// The main window advises its callback at start and withdraws it when it is
// destroyed, so a page call after that reaches no window; a window that goes
// leaves the advice of a main window made after it in place.
#include <gtest/gtest.h>

#include <vector>

#include "BridgePage.h"
#include "CInfoMgr.h"
#include "CMsgProc.h"
#include "common/CDataDlg.h"
#include "common/CUserDatabase.h"
#include "main/VekDeskDlg.h"
#include "VekCommonModule.h"

namespace {

class MainWindowBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        CInfoMgr::Instance()->SetLogonInfo(1001, "", false);
        ASSERT_TRUE(host_.CreateEx(0, nullptr, L"host", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
        RegisterVekCommon();
        ASSERT_TRUE(page_.Start());
    }
    void TearDown() override {
        for (HWND handle : windows_)
            if (IsWindow(handle)) CWnd::FromHandlePermanent(handle)->DestroyWindow();
        CMsgProc::Release();
        CUserDatabase::Release();
        CInfoMgr::Release();
        host_.DestroyWindow();
    }

    // A main window as the host makes it; it deletes itself once destroyed.
    VekDeskDlg* OpenWindow() {
        auto* window = new VekDeskDlg(nullptr, nullptr);
        window->SetMainpWnd(&host_);
        EXPECT_TRUE(window->Create(VekDeskDlg::IDD));
        windows_.push_back(window->GetSafeHwnd());
        return window;
    }
    // The page's own calls at load have been answered.
    bool LoadPage() {
        return page_.Load("127.0.0.1") && page_.WaitFor("Object.keys(window.results).length === 3");
    }

    CWnd host_;
    std::vector<HWND> windows_;
    BridgePage page_;
};

TEST_F(MainWindowBridgeTest, APageCallNoLongerReachesTheMainWindowOnceItIsDestroyed) {
    VekDeskDlg* window = OpenWindow();
    ASSERT_TRUE(LoadPage());
    EXPECT_EQ(page_.Call("ChangeTab(0, 0, 0)"), S_OK);

    window->DestroyWindow();
    // S_FALSE: no callback is advised.
    EXPECT_EQ(page_.Call("ChangeTab(0, 0, 0)"), S_FALSE);
    EXPECT_EQ(page_.Call("CloseChat2KnowBaseWin()"), S_FALSE);
}

TEST_F(MainWindowBridgeTest, EveryBrowserPaneOfTheMainWindowReachesItThroughComm) {
    VekDeskDlg* window = OpenWindow();
    int panes = 0;
    for (const strTabPaneInfo& entry : window->GetTabPanes()) {
        auto* pane = dynamic_cast<CDataDlg*>(entry.pane);
        if (!pane) continue;  // the conversation area
        SCOPED_TRACE(entry.tabId);
        ++panes;
        page_.Use(pane->m_browser);
        ASSERT_TRUE(LoadPage());
        EXPECT_EQ(page_.Call("ChangeTab(0, 0, 0)"), S_OK);
    }
    EXPECT_EQ(panes, 6);
}

TEST_F(MainWindowBridgeTest, AWindowThatGoesLeavesTheAdviceOfALaterWindow) {
    VekDeskDlg* first = OpenWindow();
    VekDeskDlg* second = OpenWindow();
    ASSERT_TRUE(LoadPage());

    first->DestroyWindow();
    EXPECT_EQ(page_.Call("ChangeTab(0, 0, 0)"), S_OK);

    second->DestroyWindow();
    EXPECT_EQ(page_.Call("ChangeTab(0, 0, 0)"), S_FALSE);
}

}  // namespace
