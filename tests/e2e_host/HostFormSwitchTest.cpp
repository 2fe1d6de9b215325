// The host switches the main window between its two forms while logged on,
// against the local server: the other form takes over the pump and the link,
// resumes from the store, and the form is remembered for the next start.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CInfoMgr.h"
#include "classic/CClassicDlg.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "conversations/CClassicFrameDlg.h"
#include "CUtility.h"
#include "EventWait.h"
#include "FrameBytes.h"
#include "main/VekDeskDlg.h"
#include "MsgCodes.h"
#include "TestChatPane.h"
#include "ServerAccounts.h"
#include "VekClientApp.h"
#include "VekServerProcess.h"
#include "WindowProbe.h"

namespace {

// A visitor's chat request as the server passes it on: site, 4 bytes, key,
// second key, then the texts (the name second).
std::string ChatRequest(const char* key, const wchar_t* name) {
    return Int32(3) + Int32(0) + Key(key) + Key("SK") + "old\x02" + CUtility::Instance()->WToC(name) + "\x02" "ref";
}

class HostFormSwitchTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        StartApp();
        ASSERT_TRUE(EventWait::Until([&] { return store().FindUser(kColleagueId) && store().GetMyInfo(); }));
    }
    void TearDown() override {
        app.reset();
        WindowProbe::ProcessEvents();
        CUserDatabase::Release();
        CInfoMgr::Release();
    }

    // The host registers the page bridge: no box is shown, and none is
    // answered ahead, so the switch's question gets the test's answer.
    void StartApp() {
        HostOptions options;
        options.userId = kOwnId;
        options.password = "1234";
        options.port = server.TcpPort();
        app = std::make_unique<VekClientApp>(options);
        ASSERT_TRUE(app->Start());
    }
    CInfoMgr& store() const { return *CInfoMgr::Instance(); }
    CClassicDlg* Classic() const { return dynamic_cast<CClassicDlg*>(app->MainWindow()); }
    VekDeskDlg* Tabbed() const { return dynamic_cast<VekDeskDlg*>(app->MainWindow()); }
    int RememberedClassic() const {
        const std::string file = VekClientApp::FormSettingFile(kOwnId);
        return CUtility::Instance()->ReadIniInt("MainWindow", "Classic", file.c_str(), -1);
    }
    void SwitchToClassic() {
        CMsgDlg::AnswerNext(IDYES);
        Tabbed()->SendMessage(WM_COMMAND, VekDeskDlg::IDC_CHANGE);
        ASSERT_TRUE(EventWait::Until([&] { return Classic() != nullptr; }));
        Classic()->GetChatFrame()->SetPaneMaker(TestChatPane::MakerFor(panes));
    }
    static int ListRowOf(CMainWindowDlg& window, const strWebInfo* visitor) {
        auto& rows = *static_cast<CListCtrl*>(window.GetDlgItem(CMainWindowDlg::IDC_VISITORS));
        for (int row = 0; row < rows.GetItemCount(); ++row) {
            if (rows.GetItemData(row) == reinterpret_cast<DWORD_PTR>(visitor)) return row;
        }
        return -1;
    }

    VekServerProcess server;
    std::unique_ptr<VekClientApp> app;
    PaneJournal panes;
};

TEST_F(HostFormSwitchTest, SwitchesToTheClassicFormAndBackKeepingWhatTheStoreHolds) {
    ASSERT_NE(Tabbed(), nullptr);
    ASSERT_TRUE(server.Inject(kOwnId, MSG_CHAT_REQ, ChatRequest("VK1", L"老李")));
    ASSERT_TRUE(EventWait::Until([&] { return store().FindWeb("VK1") != nullptr; }));
    const strUserInfo* colleague = store().FindUser(kColleagueId);
    const strWebInfo* visitor = store().FindWeb("VK1");

    SwitchToClassic();
    CClassicDlg& classic = *Classic();
    EXPECT_TRUE(classic.IsWindowVisible());
    EXPECT_EQ(store().FindUser(kColleagueId), colleague);
    EXPECT_EQ(store().FindWeb("VK1"), visitor);
    EXPECT_GE(ListRowOf(classic, visitor), 0);
    auto& tree = *static_cast<CTreeCtrl*>(classic.GetDlgItem(CMainWindowDlg::IDC_TREE));
    EXPECT_TRUE(EventWait::Until([&] { return tree.GetCount() > 0; }));
    EXPECT_EQ(store().GetMyInfo()->state, 1);
    EXPECT_EQ(RememberedClassic(), 1);

    // What the server sends now reaches the classic form.
    ASSERT_TRUE(server.Inject(kOwnId, MSG_CHAT_USER, Int32(kColleagueId) + "C12:00\nhello"));
    ASSERT_TRUE(EventWait::Until([&] { return !panes.frames.empty(); }));
    EXPECT_EQ(panes.frames.back().peer, colleague);
    EXPECT_TRUE(classic.GetChatFrame()->IsWindowVisible());
    ASSERT_TRUE(server.Inject(kOwnId, MSG_CHAT_REQ, ChatRequest("VK2", L"小王")));
    ASSERT_TRUE(EventWait::Until([&] { return ListRowOf(classic, store().FindWeb("VK2")) >= 0; }));

    classic.SendMessage(WM_COMMAND, CClassicDlg::IDC_MAX);
    ASSERT_TRUE(EventWait::Until([&] { return Tabbed() != nullptr; }));
    EXPECT_TRUE(Tabbed()->IsWindowVisible());
    EXPECT_GE(ListRowOf(*Tabbed(), store().FindWeb("VK2")), 0);
    EXPECT_EQ(RememberedClassic(), 0);
    EXPECT_EQ(store().FindUser(kColleagueId), colleague);
}

// The classic form asks for a page of the tabbed one: the tabbed form comes
// back showing that tab.
TEST_F(HostFormSwitchTest, APageButtonOfTheClassicFormOpensTheTabbedFormOnThatTab) {
    SwitchToClassic();
    Classic()->SendMessage(WM_COMMAND, CClassicDlg::IDC_DATA);
    ASSERT_TRUE(EventWait::Until([&] { return Tabbed() != nullptr; }));
    EXPECT_EQ(Tabbed()->GetCurrentTab(), static_cast<UINT>(VekDeskDlg::IDC_TAB_DATA));
}

TEST_F(HostFormSwitchTest, TheNextStartOpensTheLastForm) {
    SwitchToClassic();
    app.reset();
    WindowProbe::ProcessEvents();
    CInfoMgr::Release();
    StartApp();
    EXPECT_NE(Classic(), nullptr);
}

}  // namespace
