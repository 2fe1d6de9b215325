#include <gtest/gtest.h>

#include <string>

#include "ContainerLoopbackFixture.h"
#include "FrameOwner.h"

namespace {

// The frame asks for a visitor's details through the classic window's link
// each time the visitor's page opens or gets a line, until they have come.
class ClassicFrameLoopbackTest : public ContainerLoopbackFixture<FrameOwner> {
protected:
    void TearDown() override {
        owner.CloseFrame();
        ContainerLoopbackFixture::TearDown();
    }
    void Deliver(strPeerInfo* peer) { ContainerLoopbackFixture::Deliver(peer, std::string("\x02\x00" "line", 6)); }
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
