#include <gtest/gtest.h>

#include <string>

#include "AreaOwner.h"
#include "ContainerLoopbackFixture.h"

namespace {

// The visitor's card is asked for through the main window's link with each
// of the visitor's messages until it has come; a colleague's ask for none.
class IntegratedAreaLoopbackTest : public ContainerLoopbackFixture<AreaOwner> {
protected:
    void Deliver(strPeerInfo* peer) { ContainerLoopbackFixture::Deliver(peer, std::string("\x01\x00" "line", 6)); }
};

TEST_F(IntegratedAreaLoopbackTest, AsksForAVisitorsCardWithEachMessageUntilItCame) {
    const std::string key(visitor.visitorId, 32);
    Deliver(&visitor);
    Deliver(&visitor);
    Deliver(&colleague);
    ASSERT_TRUE(cards.Flush());
    EXPECT_EQ(cards.CountFor(key), 2u);
    EXPECT_EQ(cards.Keys().size(), 3u);  // the visitor's two and the marker

    // A new window for the same visitor asks too; once the card came, none does.
    strip().SelectPane(strip().GetPane(&visitor));
    const CRect tab = strip().GetTabRect(strip().GetCurSel());
    const CPoint glyph = CMyTabCtrl::CloseGlyphRect(tab).CenterPoint();
    strip().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(glyph.x, glyph.y));
    ASSERT_EQ(strip().GetPane(&visitor), nullptr);
    Deliver(&visitor);
    visitor.shownFlag = true;
    Deliver(&visitor);
    Deliver(&visitor);
    ASSERT_TRUE(cards.Flush());
    EXPECT_EQ(cards.CountFor(key), 3u);
    EXPECT_EQ(cards.CountFor(VisitorCardRequests::Marker()), 2u);
}

}  // namespace
