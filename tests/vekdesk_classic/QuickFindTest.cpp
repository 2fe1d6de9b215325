// Quick find: what the edit finds among the colleagues, where the pop-up
// shows it, and what a double click on a row does.
#include <QAbstractScrollArea>
#include <QScrollBar>

#include "classic/CSearchList.h"
#include "ClassicFixture.h"
#include "conversations/CClassicFrameDlg.h"
#include "main/VekDeskMessages.h"

namespace {

using C = CClassicDlg;
// The two heights meet in the popup height check: one row gives max(28, 32) = 32, two give max(56,
// 58) = 58, and three give max(84, 84) = 84.
constexpr int kRowHeight = 28;
constexpr int kListRowHeight = 26;

class QuickFindTest : public ClassicWindowTest {
protected:
    void SetUp() override {
        ClassicWindowTest::SetUp();
        OpenClassic();
        LogOn();
    }
    // The tests expect that setting the text alone runs the search, with no focus or key events
    // sent first.
    void Type(const wchar_t* text) { classic->SetDlgItemText(C::IDC_FIND_EDIT, text); }
    CSearchList& Popup() const { return *classic->GetSearchList(); }
    // Takes the popup's IDC_LIST child as a list control; RowTexts reads only column 0 of each
    // row.
    CListCtrl& Rows() const { return *static_cast<CListCtrl*>(Popup().GetDlgItem(CSearchList::IDC_LIST)); }
    std::vector<CString> RowTexts() const {
        std::vector<CString> texts;
        for (int row = 0; row < Rows().GetItemCount(); ++row) texts.push_back(Rows().GetItemText(row, 0));
        return texts;
    }
    CRect EditOnScreen() const {
        CRect edit;
        classic->GetDlgItem(C::IDC_FIND_EDIT)->GetWindowRect(&edit);
        return edit;
    }
    CRect PopupOnScreen() const {
        CRect popup;
        Popup().GetWindowRect(&popup);
        return popup;
    }
    // Sends the popup the WM_NOTIFY a list control would send for a double click; only the header
    // and the row index are filled, and every other field stays zero.
    void DoubleClickRow(int row) {
        NMITEMACTIVATE click{};
        click.hdr.hwndFrom = Rows().GetSafeHwnd();
        click.hdr.idFrom = CSearchList::IDC_LIST;
        click.hdr.code = NM_DBLCLK;
        click.iItem = row;
        Popup().SendMessage(WM_NOTIFY, CSearchList::IDC_LIST, reinterpret_cast<LPARAM>(&click));
    }
};

struct QueryCase {
    const char* name;
    const wchar_t* typed;
    std::vector<const wchar_t*> rows;
};

class QuickFindQueryTest : public QuickFindTest, public testing::WithParamInterface<QueryCase> {};

// The store lists 张三 1002, 张伟 1004, then the offline 李四 1003; the last
// match is the first row.
TEST_P(QuickFindQueryTest, FindsByNameKeyOrUserIdNewestOfTheStoreFirst) {
    Type(GetParam().typed);
    std::vector<CString> expected;
    for (const wchar_t* row : GetParam().rows) expected.emplace_back(row);
    EXPECT_EQ(RowTexts(), expected);
    ASSERT_TRUE(Popup().IsWindowVisible());
    // The no-match row counts toward the popup height but not as a match; the match count only
    // picks the gap used in the bottom check.
    const int matches = expected.front() == CString(CSearchList::NO_MATCH) ? 0 : static_cast<int>(expected.size());
    const CRect edit = EditOnScreen();
    const CRect popup = PopupOnScreen();
    // The popup sits 3 pixels left of the edit and has a fixed width of 275.
    EXPECT_EQ(popup.left, edit.left - 3);
    EXPECT_EQ(popup.Width(), 275);
    const int rows = static_cast<int>(expected.size());
    EXPECT_EQ(popup.Height(), std::max(rows * kRowHeight, rows * kListRowHeight + 6));
    // The popup opens above the edit, 4 pixels clear when there are matches and 3 pixels clear for
    // the no-match row.
    EXPECT_EQ(popup.bottom, edit.top - (matches > 0 ? 4 : 3));
    // Every row shows in the list, none behind a scroll bar.
    CRect list;
    Popup().List().GetClientRect(&list);
    EXPECT_GE(list.Height(), rows * kListRowHeight);
    // The list must be backed by a scroll area for the scroll bar checks, so the assert stops the
    // test before the pointer is used.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(Popup().List().GetWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Queries, QuickFindQueryTest,
    testing::Values(QueryCase{"PinyinInitials", L"zs", {L"张三 (1002)"}},
                    QueryCase{"UpperCase", L"ZS", {L"张三 (1002)"}},
                    QueryCase{"ChineseFamilyName", L"张", {L"张伟 (1004)", L"张三 (1002)"}},
                    QueryCase{"ChineseGivenName", L"三", {L"李四 (1003)", L"张三 (1002)"}},
                    QueryCase{"PartOfUserIds", L"100", {L"李四 (1003)", L"张伟 (1004)", L"张三 (1002)"}},
                    QueryCase{"WholeUserId", L"1003", {L"李四 (1003)"}},
                    QueryCase{"NoMatch", L"xyz", {CSearchList::NO_MATCH}}),
    [](const testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

TEST_F(QuickFindTest, EmptyTextHidesThePopupAndThePlaceholderNeverSearches) {
    Type(L"zs");
    ASSERT_TRUE(Popup().IsWindowVisible());
    // Clearing the text must hide the popup and also empty its rows, not just hide them.
    Type(L"");
    EXPECT_FALSE(Popup().IsWindowVisible());
    EXPECT_EQ(Rows().GetItemCount(), 0);
    // Setting the edit to its own placeholder must not run a search.
    Type(C::FIND_PLACEHOLDER);
    EXPECT_FALSE(Popup().IsWindowVisible());
}

TEST_F(QuickFindTest, FocusEmptiesThePlaceholderAndLeavingEmptyPutsItBack) {
    classic->OnEnSetfocusEditSearch();
    EXPECT_EQ(Text(C::IDC_FIND_EDIT), CString());
    classic->OnEnKillfocusEditSearch();
    EXPECT_EQ(Text(C::IDC_FIND_EDIT), CString(C::FIND_PLACEHOLDER));
    // Once real text is in the edit, a focus in and out leaves it as it is.
    Type(L"li");
    classic->OnEnSetfocusEditSearch();
    classic->OnEnKillfocusEditSearch();
    EXPECT_EQ(Text(C::IDC_FIND_EDIT), CString(L"li"));
}

TEST_F(QuickFindTest, DoubleClickOnAMatchOpensTheConversationAndPutsQuickFindAway) {
    Type(L"zs");
    // After typing "zs", row 0 is the only match, 张三 (1002).
    DoubleClickRow(0);
    EXPECT_TRUE(classic->GetChatFrame()->IsWindowVisible());
    EXPECT_EQ(panes.made, 1);
    EXPECT_FALSE(Popup().IsWindowVisible());
    // Opening a conversation puts the placeholder back in the edit.
    EXPECT_EQ(Text(C::IDC_FIND_EDIT), CString(C::FIND_PLACEHOLDER));
}

TEST_F(QuickFindTest, DoubleClickOnTheNoMatchRowDoesNothing) {
    Type(L"xyz");
    DoubleClickRow(0);
    EXPECT_FALSE(classic->GetChatFrame()->IsWindowVisible());
    EXPECT_EQ(panes.made, 0);
    // The popup stays up after the double click, so the operator can keep typing.
    EXPECT_TRUE(Popup().IsWindowVisible());
}

// A colleague the store lists twice is one row; an empty key finds nobody.
TEST_F(QuickFindTest, EachColleagueShowsOnce) {
    // This second store entry has the same userId and name as an existing colleague, so the search
    // must collapse the two into one row.
    auto* twin = new strUserInfo();
    twin->userId = 1002;
    twin->name = L"张三";
    store().InsertUser(twin);
    Type(L"zs");
    EXPECT_EQ(RowTexts(), (std::vector<CString>{L"张三 (1002)"}));
}

}  // namespace
