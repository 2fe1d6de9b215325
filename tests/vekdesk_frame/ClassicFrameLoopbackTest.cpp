#include <gtest/gtest.h>

#include <cstring>

#include "CMsgProc.h"
#include "FrameOwner.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "TestOperator.h"
#include "VekServerProcess.h"
#include "VisitorCardRequests.h"

namespace {

// The frame asks for a visitor's details through the classic window's link
// each time the visitor's page opens or gets a line, until they have come.
class ClassicFrameLoopbackTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(link.LogOn(server.TcpPort()));
        CMsgProc::Instance()->SetDataObject(&link.Link());
        ASSERT_TRUE(owner.Open(journal));
        std::strcpy(visitor.visitorId, "0123456789abcdef0123456789abcdef");
    }
    void TearDown() override {
        owner.CloseFrame();
        CMsgProc::Release();
    }
    void Deliver(strPeerInfo* peer) {
        const std::string frame("\x02\x00" "line", 6);
        const strPeerFrame handed{frame.data(), static_cast<int>(frame.size())};
        owner.frame->SendMessage(WM_PEER_MESSAGE, reinterpret_cast<WPARAM>(peer), reinterpret_cast<LPARAM>(&handed));
    }
    void Open(strPeerInfo* peer) { owner.frame->SendMessage(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(peer)); }

    VekServerProcess server;
    TestOperator link{1001};
    PaneJournal journal;
    FrameOwner owner;
    strWebInfo visitor;
    strUserInfo colleague;
    VisitorCardRequests cards{server, link};
};

TEST_F(ClassicFrameLoopbackTest, AsksForAVisitorsDetailsUntilTheyHaveCome) {
    const std::string key(visitor.visitorId, 32);
    Open(&visitor);
    Deliver(&visitor);
    Open(&visitor);
    Deliver(&colleague);
    Open(&colleague);
    ASSERT_TRUE(cards.Flush());
    EXPECT_EQ(cards.CountFor(key), 3u);
    EXPECT_EQ(cards.Keys().size(), 4u);  // the visitor's three and the marker

    visitor.shownFlag = true;
    Deliver(&visitor);
    Open(&visitor);
    ASSERT_TRUE(cards.Flush());
    EXPECT_EQ(cards.CountFor(key), 3u);
    EXPECT_EQ(journal.made, 2);
}

}  // namespace
