/*
 * Drives the phrase settings dialog CPharseSetDlg by writing its three fields and sending
 * WM_COMMAND for its buttons. Each test then checks the boxes the dialog showed, the rows of table
 * Phrase and the items of its tree. The fixture creates the dialog on the desktop and keeps its
 * handle so that teardown can destroy it only while it still exists. Every box is answered with
 * IDOK, and PhraseAddTest runs the adding checks from one table of cases.
 */
#include <QApplication>

#include "common/CMsgDlg.h"
#include "EventWait.h"
#include "main/VekDeskMessages.h"
#include "MessageLoop.h"
#include "PhraseFixture.h"
#include "phrases/CPharseSetDlg.h"
#include "WindowProbe.h"

namespace {

class PhraseMaintenanceTest : public PhraseTest {
protected:
    void TearDown() override {
        // The test is made by the kept handle, because a test that quits the dialog has already
        // destroyed its window.
        if (IsWindow(handle)) window->DestroyWindow();
        PhraseTest::TearDown();
    }
    void Open() {
        window = new CPharseSetDlg();
        ASSERT_TRUE(window->CreateOnDesktop());
        handle = window->GetSafeHwnd();
    }
    CTreeCtrl& Tree() const { return *static_cast<CTreeCtrl*>(window->GetDlgItem(CPharseSetDlg::IDC_TREE)); }
    CString Text(int id) const {
        CString text;
        window->GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    void Type(const std::wstring& type, const std::wstring& title, const std::wstring& content) {
        window->GetDlgItem(CPharseSetDlg::IDC_TYPE)->SetWindowText(type.c_str());
        window->GetDlgItem(CPharseSetDlg::IDC_TITLE)->SetWindowText(title.c_str());
        window->GetDlgItem(CPharseSetDlg::IDC_CONTENT)->SetWindowText(content.c_str());
    }
    // Presses the button; a box it shows is answered.
    void Press(int id) {
        // The answer is queued before the command, because the box is answered inside SendMessage.
        CMsgDlg::AnswerNext(IDOK);
        window->SendMessage(WM_COMMAND, static_cast<WPARAM>(id));
    }
    // Presses the button, which must show no box.
    void PressQuietly(int id) {
        Press(id);
        EXPECT_TRUE(Boxes().empty());
        // Takes back the IDOK that Press queued and no box used, so it cannot answer a box of a
        // later press.
        CMsgDlg::TakeAnswer({});
        CMsgDlg::TakeAnsweredBoxes();
    }
    // Find gives nullptr for an absent text, and SelectItem then fails the assertion.
    void Select(const wchar_t* item) { ASSERT_TRUE(Tree().SelectItem(Find(Tree(), item))); }
    std::vector<std::wstring> TypeList() const {
        auto& box = *static_cast<CComboBox*>(window->GetDlgItem(CPharseSetDlg::IDC_TYPE));
        std::vector<std::wstring> types;
        // Reads the combo box entries in the order the list holds them.
        for (int i = 0; i < box.GetCount(); ++i) {
            CString text;
            box.GetLBText(i, text);
            types.push_back(text.str());
        }
        return types;
    }

    CPharseSetDlg* window = nullptr;
    HWND handle = nullptr;
};

// Texts exactly at the limits the boxes name; one more character gives the too-long cases.
const std::wstring k25(25, L'a');
const std::wstring k50(50, L'b');
const std::wstring k600(600, L'c');
const std::wstring k300Chinese(300, L'字');  // 600 bytes in GBK

// One adding case: name is the test suffix, box the only box text expected, and stored tells
// whether the table grows from one row to two.
struct AddCase {
    const char* name;
    std::wstring type, title, content;
    const wchar_t* box;
    bool stored;
};

class PhraseAddTest : public PhraseMaintenanceTest, public testing::WithParamInterface<AddCase> {};

// Each check in its order; the first that fails speaks and nothing is written.
TEST_P(PhraseAddTest, ChecksThenStores) {
    // This row is what the Duplicate and SameTitleOtherContent cases compare against.
    AddRow(L"售前", L"发货", L"当天发货。");
    Open();
    const AddCase& c = GetParam();
    Type(c.type, c.title, c.content);
    Press(CPharseSetDlg::IDC_ADD);
    // Exactly one box is shown, either the first failed check or the success box.
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{c.box});
    EXPECT_EQ(Rows().size(), c.stored ? 2u : 1u);
    if (c.stored) {
        EXPECT_EQ(Text(CPharseSetDlg::IDC_TITLE), CString(L""));
        // The new row is last in Pid order, and its title must appear in the rebuilt tree.
        EXPECT_NE(Find(Tree(), std::get<1>(Rows().back()).c_str()), nullptr);
    }
}

// The cases follow the order of the checks. LongContent is 300 Chinese characters, which make 600
// GBK bytes, plus "c", which makes 601. Duplicate matches the seeded row only after trimming.
// SameTitleOtherContent is stored, so a duplicate needs all three texts equal.
INSTANTIATE_TEST_SUITE_P(
    Checks, PhraseAddTest,
    testing::Values(AddCase{"ReservedType", L"公共常用语", L"标题", L"内容", L"非法类别！", false},
                    AddCase{"EmptyType", L"  ", L"标题", L"内容", L"常用语类型不能为空", false},
                    AddCase{"LongType", k25 + L"a", L"标题", L"内容", L"常用语类型过长，最大长度25个字", false},
                    AddCase{"BlankTitle", L"售前", L" \t ", L"内容", L"常用语标题不能为空", false},
                    AddCase{"LongTitle", L"售前", k50 + L"b", L"内容", L"常用语标题过长，最大长度50个字", false},
                    AddCase{"EmptyContent", L"售前", L"标题", L"", L"常用语内容不能为空", false},
                    AddCase{"LongContent", L"售前", L"标题", k300Chinese + L"c", L"常用语内容过长，最大长度600个字", false},
                    AddCase{"Duplicate", L" 售前 ", L"发货 ", L" 当天发货。", L"此常用语已经存在!", false},
                    AddCase{"AtEveryLimit", k25, k50, k600, L"常用语新增成功", true},
                    AddCase{"SameTitleOtherContent", L"售前", L"发货", L"明天发货。", L"常用语新增成功", true}),
    [](const testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

TEST_F(PhraseMaintenanceTest, BlanksAroundTheTextsAreNotStored) {
    Open();
    // Leading and trailing blanks and tabs are trimmed from all three fields before storing.
    Type(L"  售后 ", L"\t退货 ", L" 七天无理由退货。  ");
    Press(CPharseSetDlg::IDC_ADD);
    EXPECT_EQ(Rows(), (std::vector<Row>{{L"售后", L"退货", L"七天无理由退货。"}}));
    EXPECT_EQ(Items(Tree()), (std::vector<std::wstring>{L"售后", L"  退货"}));
}

// Types differing only in case are two types; the list holds each type once,
// sorted by the list.
TEST_F(PhraseMaintenanceTest, TreeByTypeAndTheTypeList) {
    AddRow(L"售后", L"退货", L"七天。");
    AddRow(L"faq", L"b", L"2");
    AddRow(L"FAQ", L"a", L"1");
    AddRow(L"售后", L"换货", L"三十天。");
    Open();
    const std::vector<std::wstring> items = Items(Tree());
    // Seven items: the three types FAQ, faq and 售后, plus four phrases.
    ASSERT_EQ(items.size(), 7u);
    // items[0] and items[2] are the two three-letter type items in either order; a merged FAQ type
    // would leave only six items.
    EXPECT_EQ(items[0].size() + items[2].size(), 6u) << "two type items of FAQ and faq";
    // Under 售后, 换货 comes before 退货 although it was added later.
    EXPECT_EQ(std::vector<std::wstring>(items.begin() + 4, items.end()),
              (std::vector<std::wstring>{L"售后", L"  换货", L"  退货"}));
    std::vector<std::wstring> types = TypeList();
    // Three entries, because case keeps FAQ and faq apart, and 售后 comes last.
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[2], L"售后");
}

TEST_F(PhraseMaintenanceTest, SelectingAPhraseShowsItATypeItemEmptiesTheBoxes) {
    AddRow(L"售前", L"发货", L"当天发货。");
    Open();
    Select(L"发货");
    EXPECT_EQ(Text(CPharseSetDlg::IDC_TYPE), CString(L"售前"));
    EXPECT_EQ(Text(CPharseSetDlg::IDC_TITLE), CString(L"发货"));
    EXPECT_EQ(Text(CPharseSetDlg::IDC_CONTENT), CString(L"当天发货。"));
    Select(L"售前");
    EXPECT_EQ(Text(CPharseSetDlg::IDC_TITLE), CString(L""));
    EXPECT_EQ(Text(CPharseSetDlg::IDC_CONTENT), CString(L""));
}

TEST_F(PhraseMaintenanceTest, ChangeStoresTheSelectedPhraseWithTheChecksOfAdding) {
    AddRow(L"售前", L"发货", L"当天发货。");
    AddRow(L"售前", L"价格", L"看页面。");
    Open();
    Select(L"发货");
    // Pressing Modify with the fields unchanged shows no box.
    PressQuietly(CPharseSetDlg::IDC_MODIFY);  // unchanged

    // An empty title is refused just as it is when adding.
    Type(L"售前", L"", L"当天发货。");
    Press(CPharseSetDlg::IDC_MODIFY);
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"常用语标题不能为空"});
    // Changing the phrase into the exact texts of another phrase counts as a duplicate.
    Type(L"售前", L"价格", L"看页面。");
    Press(CPharseSetDlg::IDC_MODIFY);
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"此常用语已经存在!"});

    // The type moves to 售后 and the title is trimmed; the row keeps its Pid, so it stays first in
    // Rows().
    Type(L"售后", L" 发货 ", L"次日发货。");
    Press(CPharseSetDlg::IDC_MODIFY);
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"常用语修改成功"});
    EXPECT_EQ(Rows(), (std::vector<Row>{{L"售后", L"发货", L"次日发货。"}, {L"售前", L"价格", L"看页面。"}}));
    // The tree regroups the changed phrase under its new type.
    EXPECT_EQ(Items(Tree()), (std::vector<std::wstring>{L"售前", L"  价格", L"售后", L"  发货"}));
}

TEST_F(PhraseMaintenanceTest, ChangeOrDeleteWithoutAPhraseSelected) {
    AddRow(L"售前", L"发货", L"当天发货。");
    Open();
    // With nothing selected, Modify and Delete each show their own box, in the order pressed.
    Press(CPharseSetDlg::IDC_MODIFY);
    Press(CPharseSetDlg::IDC_DELETE);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"此常用语不存在", L"请选择常用语"}));
    // With a type item selected, both buttons stay silent and leave the table unchanged.
    Select(L"售前");
    Type(L"售后", L"x", L"y");
    PressQuietly(CPharseSetDlg::IDC_MODIFY);
    PressQuietly(CPharseSetDlg::IDC_DELETE);
    EXPECT_EQ(Rows(), (std::vector<Row>{{L"售前", L"发货", L"当天发货。"}})) << "a type item changes nothing";
}

// The row goes by its key: the one selected, whatever its place.
TEST_F(PhraseMaintenanceTest, DeleteRemovesExactlyTheSelectedPhrase) {
    // The two B rows sit on either side of an A row, so a delete by position would hit the wrong
    // row.
    AddRow(L"B", L"two", L"2");
    AddRow(L"A", L"one", L"1");
    AddRow(L"B", L"three", L"3");
    Open();
    Select(L"two");
    Press(CPharseSetDlg::IDC_DELETE);
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"常用语删除成功"});
    EXPECT_EQ(Rows(), (std::vector<Row>{{L"A", L"one", L"1"}, {L"B", L"three", L"3"}}));
    EXPECT_EQ(Items(Tree()), (std::vector<std::wstring>{L"A", L"  one", L"B", L"  three"}));
}

// Escape puts the window away; the next request shows the same window.
TEST_F(PhraseMaintenanceTest, EscapeHidesAndTheNextRequestShowsItAgain) {
    Open();
    // Escape hides the dialog; its window still exists afterwards.
    WindowProbe::Key(window, Qt::Key_Escape);
    ASSERT_TRUE(EventWait::Until([&] { return !window->IsWindowVisible(); }));
    // The bus message is taken (true) and shows the same hidden window again.
    EXPECT_TRUE(window->OnReadWindowMsg(WM_OPEN_PHRASE_SET, 0, 0));
    EXPECT_TRUE(window->IsWindowVisible());
    // Quit destroys the window, and the wait ends once the kept handle is no longer valid.
    window->SendMessage(WM_COMMAND, CPharseSetDlg::IDC_QUIT);
    EXPECT_TRUE(EventWait::Until([&] { return !IsWindow(handle); }));
}

TEST_F(PhraseMaintenanceTest, TheTreeShowsTheHand) {
    Open();
    // The hand cursor appears over the tree only, not over the content field.
    EXPECT_EQ(WindowProbe::CursorAfterMoveOver(&Tree()), Qt::PointingHandCursor);
    EXPECT_NE(WindowProbe::CursorAfterMoveOver(window->GetDlgItem(CPharseSetDlg::IDC_CONTENT)), Qt::PointingHandCursor);
}

}  // namespace
