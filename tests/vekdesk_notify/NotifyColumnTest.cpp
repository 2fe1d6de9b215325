#include "requests/CNotifyDlg.h"
#include "NotifyFixture.h"
#include "requests/NotifyColumn.h"

namespace {

struct PlacementCase {
    const char* name;
    RECT area;
    int opened;
    std::size_t stays;  // how many stay in the column
};

CRect Place(const RECT& area, std::size_t slot) {
    const int top = area.bottom - 148 * static_cast<int>(slot + 1);
    return CRect(area.right - 314, top, area.right - 314 + 312, top + 146);
}

}  // namespace

class NotifyColumnTest : public NotifyTest {
protected:
    void SetUp() override {
        NotifyTest::SetUp();
        bus.column = &column;
    }
    CNotifyDlg* OpenInColumn(strPeerInfo* peer = nullptr) {
        CNotifyDlg* toast = column.Open(peer);
        opened.push_back(toast->GetSafeHwnd());
        return toast;
    }
    static CRect PlaceOf(CNotifyDlg* toast) {
        CRect rect;
        toast->GetWindowRect(&rect);
        return rect;
    }
    NotifyColumn column;
};

TEST_F(NotifyColumnTest, StacksUpwardsFromTheWorkAreasCornerAndDropsTheOldestWhenFull) {
    const std::vector<PlacementCase> cases{
        {"one on a bottom task bar", RECT{0, 0, 1920, 1040}, 1, 1},
        {"three under a top task bar", RECT{0, 40, 1920, 1080}, 3, 3},
        {"three beside a left task bar", RECT{60, 0, 1920, 1080}, 3, 3},
        {"four fit in 600 pixels", RECT{100, 0, 800, 600}, 4, 4},
        {"a fifth in 600 pixels", RECT{100, 0, 800, 600}, 5, 4},
        {"seven in 600 pixels under a top bar", RECT{0, 30, 700, 630}, 7, 4},
        {"no room for even one", RECT{0, 0, 800, 100}, 3, 1},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetWorkArea(c.area);
        std::vector<CNotifyDlg*> toasts;
        std::vector<HWND> handles;
        for (int i = 0; i < c.opened; ++i) {
            toasts.push_back(OpenInColumn());
            handles.push_back(toasts.back()->GetSafeHwnd());
        }
        ASSERT_EQ(column.Count(), c.stays);
        const std::size_t dropped = toasts.size() - c.stays;
        for (std::size_t slot = 0; slot < c.stays; ++slot) {
            EXPECT_EQ(column.At(slot), toasts[dropped + slot]) << "oldest at the bottom";
            EXPECT_EQ(PlaceOf(column.At(slot)), Place(c.area, slot)) << slot;
        }
        for (std::size_t i = 0; i < dropped; ++i) {
            ASSERT_TRUE(IsOpen(handles[i]));
            EXPECT_EQ(toasts[i]->GetActiveTimers().at(CNotifyDlg::TIMER_CLOSE), 20u) << "the oldest were asked to close";
            CloseNow(toasts[i]);
        }
        EXPECT_EQ(column.Count(), c.stays);
        for (std::size_t slot = 0; slot < c.stays; ++slot) EXPECT_EQ(PlaceOf(column.At(slot)), Place(c.area, slot));
        for (std::size_t slot = 0; slot < c.stays; ++slot) CloseNow(column.At(0));
        EXPECT_EQ(column.Count(), 0u);
    }
}

TEST_F(NotifyColumnTest, ClosingOneLetsTheOthersCloseUp) {
    SetWorkArea(RECT{0, 0, 1920, 1040});
    CNotifyDlg* bottom = OpenInColumn();
    CNotifyDlg* middle = OpenInColumn();
    CNotifyDlg* top = OpenInColumn();
    CloseNow(bottom);
    ASSERT_EQ(column.Count(), 2u);
    EXPECT_EQ(column.At(0), middle);
    EXPECT_EQ(PlaceOf(middle), Place(RECT{0, 0, 1920, 1040}, 0));
    EXPECT_EQ(PlaceOf(top), Place(RECT{0, 0, 1920, 1040}, 1));
}

TEST_F(NotifyColumnTest, AToastGoneWithoutTellingIsForgottenNotTouched) {
    const RECT area{0, 0, 1920, 1040};
    SetWorkAreaOverride(&area);
    CNotifyDlg* silent = OpenInColumn(colleague);
    // Its report could be taken by another window on the bus; it deletes itself all the same.
    bus.column = nullptr;
    silent->DestroyWindow();
    bus.column = &column;
    EXPECT_EQ(column.FindFor(colleague), nullptr);
    CNotifyDlg* next = OpenInColumn();
    ASSERT_EQ(column.Count(), 1u);
    EXPECT_EQ(PlaceOf(next), Place(area, 0));
    SetWorkAreaOverride(nullptr);
}

TEST_F(NotifyColumnTest, FindsTheNotificationOfAPeer) {
    strWebInfo* visitor = AddVisitor("v1", L"3_访客");
    CNotifyDlg* request = OpenInColumn();
    CNotifyDlg* ofColleague = OpenInColumn(colleague);
    CNotifyDlg* ofVisitor = OpenInColumn(visitor);
    EXPECT_EQ(column.FindFor(colleague), ofColleague);
    EXPECT_EQ(column.FindFor(visitor), ofVisitor);
    EXPECT_NE(column.FindFor(nullptr), ofVisitor);
    EXPECT_EQ(column.FindFor(nullptr), request);
    CloseNow(ofColleague);
    EXPECT_EQ(column.FindFor(colleague), nullptr);
}
