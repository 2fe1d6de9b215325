#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "AreaOwner.h"
#include "CMsgProc.h"
#include "EventWait.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "TestOperator.h"
#include "VekServerProcess.h"

namespace {

// The visitor's card is asked for through the main window's link, once for
// each chat window of a visitor whose card has not come.
class IntegratedAreaLoopbackTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(link.LogOn(server.TcpPort()));
        CMsgProc::Instance()->SetDataObject(&link.Link());
        ASSERT_TRUE(owner.Open(journal));
        std::strcpy(visitor.visitorId, "0123456789abcdef0123456789abcdef");
    }
    void TearDown() override { CMsgProc::Release(); }
    void Deliver(strPeerInfo* peer) {
        const std::string frame("\x01\x00" "line", 6);
        const strPeerFrame handed{frame.data(), static_cast<int>(frame.size())};
        owner.area->SendMessage(WM_PEER_MESSAGE, reinterpret_cast<WPARAM>(peer), reinterpret_cast<LPARAM>(&handed));
    }
    // Every card request the server has had so far (it hands each frame out once).
    const std::vector<std::string>& CardRequests() {
        for (const auto& frame : server.Received(1001))
            if (frame.code == MSG_WEB_INFO) requests.push_back(frame.payload);
        return requests;
    }
    // Sends a marker through the link and waits for it, so everything sent
    // before it has reached the server.
    void Flush() {
        ASSERT_TRUE(link.Send(MSG_WEB_INFO, std::string(32, 'z')));
        ASSERT_TRUE(EventWait::Until([&] {
            const auto& keys = CardRequests();
            return std::find(keys.begin(), keys.end(), std::string(32, 'z')) != keys.end();
        }));
    }
    size_t CountFor(const std::string& key) {
        const auto& keys = CardRequests();
        return static_cast<size_t>(std::count(keys.begin(), keys.end(), key));
    }

    VekServerProcess server;
    TestOperator link{1001};
    PaneJournal journal;
    AreaOwner owner;
    strWebInfo visitor;
    strUserInfo colleague;
    std::vector<std::string> requests;
};

TEST_F(IntegratedAreaLoopbackTest, AsksForAVisitorsCardOncePerChatWindow) {
    const std::string key(visitor.visitorId, 32);
    Deliver(&visitor);
    Deliver(&visitor);
    Deliver(&colleague);
    Flush();
    EXPECT_EQ(CountFor(key), 1u);
    EXPECT_EQ(CardRequests().size(), 2u);  // the visitor's and the marker

    // A new window for the same visitor asks again; once the card came, none does.
    owner.area->GetTabStrip().SelectPane(owner.area->GetTabStrip().GetPane(&visitor));
    const CRect tab = owner.area->GetTabStrip().GetTabRect(owner.area->GetTabStrip().GetCurSel());
    const CPoint glyph = CMyTabCtrl::CloseGlyphRect(tab).CenterPoint();
    owner.area->GetTabStrip().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(glyph.x, glyph.y));
    ASSERT_EQ(owner.area->GetTabStrip().GetPane(&visitor), nullptr);
    Deliver(&visitor);
    visitor.shownFlag = true;
    Deliver(&visitor);
    Flush();
    EXPECT_EQ(CountFor(key), 2u);
    EXPECT_EQ(CountFor(std::string(32, 'z')), 2u);
}

}  // namespace
