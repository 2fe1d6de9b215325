#include <gtest/gtest.h>

#include <cstring>

#include "AreaOwner.h"
#include "CMsgProc.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "TestOperator.h"
#include "VekServerProcess.h"
#include "VisitorCardRequests.h"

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

    VekServerProcess server;
    TestOperator link{1001};
    PaneJournal journal;
    AreaOwner owner;
    strWebInfo visitor;
    strUserInfo colleague;
    VisitorCardRequests cards{server, link};
};

TEST_F(IntegratedAreaLoopbackTest, AsksForAVisitorsCardOncePerChatWindow) {
    const std::string key(visitor.visitorId, 32);
    Deliver(&visitor);
    Deliver(&visitor);
    Deliver(&colleague);
    ASSERT_TRUE(cards.Flush());
    EXPECT_EQ(cards.CountFor(key), 1u);
    EXPECT_EQ(cards.Keys().size(), 2u);  // the visitor's and the marker

    // A new window for the same visitor asks again; once the card came, none does.
    owner.area->GetTabStrip().SelectPane(owner.area->GetTabStrip().GetPane(&visitor));
    const CRect tab = owner.area->GetTabStrip().GetTabRect(owner.area->GetTabStrip().GetCurSel());
    const CPoint glyph = CMyTabCtrl::CloseGlyphRect(tab).CenterPoint();
    owner.area->GetTabStrip().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(glyph.x, glyph.y));
    ASSERT_EQ(owner.area->GetTabStrip().GetPane(&visitor), nullptr);
    Deliver(&visitor);
    visitor.shownFlag = true;
    Deliver(&visitor);
    ASSERT_TRUE(cards.Flush());
    EXPECT_EQ(cards.CountFor(key), 2u);
    EXPECT_EQ(cards.CountFor(VisitorCardRequests::Marker()), 2u);
}

}  // namespace
