/*
 * Tests the skinned spin control. Each test builds a 64 x 28 control inside a host that copies
 * every UDN_DELTAPOS notification it receives. It then clicks one half of the control, types into
 * a buddy edit, or grabs the widget's image, and checks the position, GetRangeState and the
 * recorded notifications. Make creates the control as a child of the host, so it only works after
 * SetUp has opened the host. The parameterized cases step once from a given position and also
 * check whether the step sent a notification at all.
 */
#include <gtest/gtest.h>

#include "CEdit.h"
#include "common/CSkinSpinButton.h"
#include "StripHost.h"
#include "WindowProbe.h"

namespace {

// A 64 x 28 horizontal spin in a host that records its UDN_DELTAPOS.
class SpinHost : public StripHost {
public:
    std::vector<NMUPDOWN> changes;

protected:
    // The lParam is cast for every message but only read when the message is WM_NOTIFY, because &&
    // stops at the first false test. The NMUPDOWN is copied by value so later checks don't depend
    // on the sender's memory. Every message still goes on to StripHost, so its own recording keeps
    // working.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (message == WM_NOTIFY && header && header->code == UDN_DELTAPOS)
            changes.push_back(*reinterpret_cast<const NMUPDOWN*>(lParam));
        return StripHost::WindowProc(message, wParam, lParam);
    }
};

class SkinSpinButtonTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Open()); }
    // Every call runs the same order: create, set pictures, set range, set position, and Init
    // last, once the other values are in place.
    CSkinSpinButton& Make(DWORD style, int lower, int upper, int pos) {
        // The rectangle from (10, 10) to (74, 38) gives the 64 x 28 size the click coordinates
        // assume, with child id 77.
        spin.Create(WS_CHILD | WS_VISIBLE | style, CRect(10, 10, 74, 38), &host, 77);
        spin.SetBitmaps(L"Skin\\Default\\TabButtonLeft.bmp", L"Skin\\Default\\TabButtonRight.bmp",
                        L"Skin\\Default\\Spingnd.bmp");
        spin.SetRange32(lower, upper);
        spin.SetPos32(pos);
        spin.Init();
        return spin;
    }

    SpinHost host;
    CSkinSpinButton spin;
};

struct StepCase {
    int lower, upper, pos;
    // The control is 64 wide, so x = 10 lands in the left half and x = 50 in the right half.
    int clickX;  // left half steps down, right half up
    int expectedPos;
    int expectedState;
    // True when the click must leave host.changes empty, meaning no UDN_DELTAPOS was sent.
    bool refused;
};

class SkinSpinStepTest : public SkinSpinButtonTest, public testing::WithParamInterface<StepCase> {};

TEST_P(SkinSpinStepTest, StepsWithinTheRangeAndTracksItsEnds) {
    const StepCase c = GetParam();
    Make(UDS_HORZ, c.lower, c.upper, c.pos);
    WindowProbe::LeftClick(&spin, c.clickX, 14);
    EXPECT_EQ(spin.GetPos32(), c.expectedPos);
    EXPECT_EQ(spin.GetRangeState(), c.expectedState);
    EXPECT_EQ(host.changes.empty(), c.refused);
}

// For example, {0, 3, 2, 50} steps up from 2 to 3, which is the upper end, so the state is AT_MAX
// and a notification is sent. {0, 3, 3, 50} is already at 3, so nothing moves and nothing is sent.
// With a range of 5 to 5 the state is MIN_IS_MAX and both arrows refuse.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkinSpinStepTest,
    testing::Values(StepCase{0, 3, 0, 50, 1, CSkinSpinButton::INSIDE, false},
                    StepCase{0, 3, 0, 10, 0, CSkinSpinButton::AT_MIN, true},
                    StepCase{0, 3, 2, 50, 3, CSkinSpinButton::AT_MAX, false},
                    StepCase{0, 3, 3, 50, 3, CSkinSpinButton::AT_MAX, true},
                    StepCase{0, 3, 1, 10, 0, CSkinSpinButton::AT_MIN, false},
                    StepCase{5, 5, 5, 50, 5, CSkinSpinButton::MIN_IS_MAX, true}));

// With UDS_WRAP the control stays unskinned, and a step up from 3 wraps to 0.
TEST_F(SkinSpinButtonTest, AWrappingControlIsLeftToTheSystem) {
    Make(UDS_HORZ | UDS_WRAP, 0, 3, 3);
    EXPECT_FALSE(spin.IsSkinned());
    WindowProbe::LeftClick(&spin, 50, 14);
    EXPECT_EQ(spin.GetPos32(), 0);
}

// The typed text has a no-break space between its digit groups and still reads as 1234. It arrives
// as a single notification with iDelta 0, sent from the spin's own handle.
TEST_F(SkinSpinButtonTest, ANumberTypedIntoTheBuddyMovesThePosition) {
    CEdit edit;
    ASSERT_TRUE(edit.Create(L"Edit", L"", WS_CHILD | WS_VISIBLE, CRect(80, 10, 160, 30), &host, 78));
    Make(UDS_HORZ | UDS_ALIGNRIGHT, 0, 5000, 0);
    spin.SetBuddy(&edit);
    edit.SetWindowText(L"1\u00A0234");
    ASSERT_EQ(host.changes.size(), 1u);
    EXPECT_EQ(host.changes[0].iPos, 1234);
    EXPECT_EQ(host.changes[0].iDelta, 0);
    EXPECT_EQ(host.changes[0].hdr.hwndFrom, spin.m_hWnd);
    EXPECT_EQ(spin.GetRangeState(), CSkinSpinButton::INSIDE);

    // Once the buddy is gone the edit moves nothing.
    spin.SetBuddy(nullptr);
    edit.SetWindowText(L"7");
    EXPECT_EQ(host.changes.size(), 1u);
}

// The left arrow shows its end-of-range cell at the minimum, and its normal
// cell once the position moved.
TEST_F(SkinSpinButtonTest, TheArrowAtTheEndOfTheRangeShowsItsEndCell) {
    Make(UDS_HORZ, 0, 3, 0);
    const QImage atMin = spin.GetWidget()->grab().toImage();
    WindowProbe::LeftClick(&spin, 50, 14);
    const QImage inside = spin.GetWidget()->grab().toImage();
    // Both arrow regions work out to 18 x 18 squares, at (5, 5) and (40, 5).
    const QRect leftArrow(5, 5, 32 - 9 - 5, 28 - 10);
    const QRect rightArrow(40, 5, 64 - 6 - 40, 28 - 10);
    EXPECT_NE(atMin.copy(leftArrow), inside.copy(leftArrow));
    EXPECT_EQ(atMin.copy(rightArrow), inside.copy(rightArrow));
}

// A vertical control is skinned too: the desktop's up and down arrows in its
// two halves, where the system would draw its own control.
TEST_F(SkinSpinButtonTest, AVerticalControlDrawsAnArrowInEachHalf) {
    // Style 0 gives a vertical control. The second control uses UDS_WRAP, which leaves it
    // unskinned, so it serves as the system-drawn comparison.
    Make(0, 0, 3, 1);
    CSkinSpinButton system;
    system.Create(WS_CHILD | WS_VISIBLE | UDS_WRAP, CRect(10, 50, 74, 78), &host, 79);
    const QImage skinned = spin.GetWidget()->grab().toImage();
    EXPECT_TRUE(spin.IsSkinned());
    EXPECT_NE(skinned, system.GetWidget()->grab().toImage());
    // Compares the top 14 rows with the bottom 14 rows.
    EXPECT_NE(skinned.copy(0, 0, 64, 14), skinned.copy(0, 14, 64, 14));
}

}  // namespace
