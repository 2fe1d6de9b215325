/*
 * Tests the phrase picker CPharseDlg as the child of PickerParent, a dialog built from a
 * registered template. PickerParent records the texts sent with WM_INSERT_PHRASE and every bus
 * message it reads. Before each test, the parent becomes the message processor's main window and a
 * shown picker is placed 200 by 391 inside it. Commands arrive as WM_COMMAND and window messages
 * through SendWindowMsg or OnReadWindowMsg. The results are read from the two trees, the parent's
 * records and the answered boxes. TearDown destroys the picker before its parent and before the
 * fixture releases the singletons.
 */
#include "CMsg.h"
#include "CMsgProc.h"
#include "common/CMsgDlg.h"
#include "DialogTemplate.h"
#include "main/VekDeskMessages.h"
#include "PhraseFixture.h"
#include "phrases/CPharseDlg.h"
#include "WindowProbe.h"

namespace {

// The conversation area as the picker sees it: a parent that takes
// WM_INSERT_PHRASE, and the bus behind it.
class PickerParent : public CDialog, public CMsg {
public:
    // One id both registers the template and creates the parent.
    enum { IDD = 60300 };
    PickerParent() : CDialog(IDD, nullptr) {}
    std::vector<std::wstring> inserted;
    std::vector<UINT> bus;
    // Records every message read from the bus and returns false for each one.
    bool OnReadWindowMsg(UINT message, WPARAM, LPARAM) override {
        bus.push_back(message);
        return false;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // wParam carries a pointer to the CString being inserted; its text is copied before the
        // message is passed on.
        if (message == WM_INSERT_PHRASE) inserted.push_back(reinterpret_cast<const CString*>(wParam)->str());
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

// Runs at load time, so the 240 by 460 popup template exists before any SetUp creates the parent.
const bool registered =
    DialogTemplates::Register(DialogTemplate{PickerParent::IDD, 240, 460, WS_POPUP, 0, L"", {}});

class PhrasePickerTest : public PhraseTest {
protected:
    void SetUp() override {
        PhraseTest::SetUp();
        ASSERT_TRUE(parent.Create(PickerParent::IDD, nullptr));
        // Bus messages from the picker, such as WM_OPEN_PHRASE_SET, reach the parent's bus list
        // through this.
        CMsgProc::Instance()->SetMainWnd(&parent);
        parent.ShowWindow(SW_SHOW);
        picker = std::make_unique<CPharseDlg>(&parent);
        ASSERT_TRUE(picker->Create(CPharseDlg::IDD, &parent));
        picker->ShowWindow(SW_SHOW);
        // The layout test later resizes the picker to 200 by 300 while the parent is hidden.
        picker->MoveWindow(10, 10, 200, 391);
    }
    void TearDown() override {
        // The child picker goes first, while its parent window still exists.
        picker.reset();
        parent.DestroyWindow();
        PhraseTest::TearDown();
    }
    CTreeCtrl& Tree(int id) const { return *static_cast<CTreeCtrl*>(picker->GetDlgItem(id)); }
    CTreeCtrl& Public() const { return Tree(CPharseDlg::IDC_PUBLIC_TREE); }
    CTreeCtrl& Personal() const { return Tree(CPharseDlg::IDC_PERSONAL_TREE); }
    void Command(int id) { picker->SendMessage(WM_COMMAND, static_cast<WPARAM>(id)); }
    void Search(const wchar_t* text, bool boxExpected = false) {
        // IDOK is queued only when a box is expected, so no answer is left over for a later box.
        if (boxExpected) CMsgDlg::AnswerNext(IDOK);
        picker->GetDlgItem(CPharseDlg::IDC_SEARCH_TEXT)->SetWindowText(text);
        Command(CPharseDlg::IDC_SEARCH);
    }
    // Double-clicks the item as the operator would.
    void DoubleClick(CTreeCtrl& tree, const wchar_t* text) {
        const HTREEITEM item = Find(tree, text);
        // On failure, the length of the missing text is reported rather than the text itself.
        ASSERT_NE(item, nullptr) << "no item " << CString(text).str().size();
        CRect place;
        // TRUE limits the rectangle to the item's text, so its centre lies on the item.
        tree.GetItemRect(item, &place, TRUE);
        // The item is selected first, so the double-click handler finds it selected as an
        // operator's click would leave it.
        tree.SelectItem(item);
        tree.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(place.CenterPoint().x, place.CenterPoint().y));
    }

    PickerParent parent;
    std::unique_ptr<CPharseDlg> picker;
};

TEST_F(PhrasePickerTest, StartsOnTheEmptyPersonalTreeAndFillsItOnLogonAndReload) {
    AddRow(L"售后", L"退货", L"七天。");
    AddRow(L"售前", L"发货", L"当天。");
    EXPECT_TRUE(Personal().IsWindowVisible());
    EXPECT_FALSE(Public().IsWindowVisible());
    // The rows were added after the picker was built, so the tree stays empty until the logon
    // message.
    EXPECT_TRUE(Items(Personal()).empty());
    picker->SendWindowMsg(WM_LOGON_DONE, 0, 0);
    EXPECT_EQ(Items(Personal()), (std::vector<std::wstring>{L"售前", L"  发货", L"售后", L"  退货"}));
    AddRow(L"售前", L"价格", L"看页面。");
    // The reload is taken and re-reads the store: 2 types plus 3 phrases make 5 items.
    EXPECT_TRUE(picker->OnReadWindowMsg(WM_PHRASE_RELOAD, 0, 0));
    EXPECT_EQ(Items(Personal()).size(), 5u);
    // The picker does not take the settings message; it returns false.
    EXPECT_FALSE(picker->OnReadWindowMsg(WM_OPEN_PHRASE_SET, 0, 0));
}

// A picker made after the logon hears no WM_LOGON_DONE: it shows the
// operator's phrases from the start.
TEST_F(PhrasePickerTest, APickerMadeAfterTheLogonShowsThePersonalPhrasesAtOnce) {
    AddRow(L"售后", L"退货", L"七天。");
    // Replacing the pointer destroys the picker that SetUp made.
    picker = std::make_unique<CPharseDlg>(&parent);
    ASSERT_TRUE(picker->Create(CPharseDlg::IDD, &parent));
    picker->ShowWindow(SW_SHOW);
    EXPECT_TRUE(Personal().IsWindowVisible());
    EXPECT_EQ(Items(Personal()), (std::vector<std::wstring>{L"售后", L"  退货"}));
}

TEST_F(PhrasePickerTest, TabsSwitchTreesAndAnEmptyStoreGivesNoRoot) {
    Command(CPharseDlg::IDC_PUBLIC_TAB);
    EXPECT_TRUE(Public().IsWindowVisible());
    EXPECT_FALSE(Personal().IsWindowVisible());
    // With no public phrases, the tab shows no root at all.
    EXPECT_TRUE(Items(Public()).empty());
    Search(L"wen");
    // A search over an empty store shows only the root 公共常用语, with no children.
    EXPECT_EQ(Items(Public()), std::vector<std::wstring>{L"公共常用语"});
    AddPublic(L"问候", L"您好！");
    Command(CPharseDlg::IDC_PUBLIC_TAB);
    // The tab's full list uses the root 通用常用语, unlike the search root.
    EXPECT_EQ(Items(Public()), (std::vector<std::wstring>{L"通用常用语", L"  问候"}));
    Command(CPharseDlg::IDC_PERSONAL_TAB);
    EXPECT_TRUE(Personal().IsWindowVisible());
}

// Titles match by the initials of their spelling, also one written with
// other characters of the same sound.
TEST_F(PhrasePickerTest, PublicSearchBySpelling) {
    AddPublic(L"问候", L"您好！");
    AddPublic(L"文后", L"同音。");
    AddPublic(L"发货", L"当天发货。");
    Command(CPharseDlg::IDC_PUBLIC_TAB);
    // Blanks are trimmed. 问候 and 文后 share the initials "wh" and both match; 发货, with "fh", does
    // not.
    Search(L" 问候 ");
    EXPECT_EQ(Items(Public()), (std::vector<std::wstring>{L"公共常用语", L"  问候", L"  文后"}));
    CString left;
    picker->GetDlgItem(CPharseDlg::IDC_SEARCH_TEXT)->GetWindowText(left);
    // A search empties the search field.
    EXPECT_TRUE(left.IsEmpty());
    EXPECT_TRUE(Boxes().empty());

    // An empty search shows the no-result box and returns to the full list under 通用常用语.
    Search(L"", true);
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"对不起,没有相关的常用语！"});
    EXPECT_EQ(Items(Public()).front(), L"通用常用语");
}

// The text is bound as it stands: an apostrophe, a '%' or a '_' is itself.
TEST_F(PhrasePickerTest, PersonalSearchMatchesTypeOrTitleLiterally) {
    AddRow(L"售前", L"it's fine", L"1");
    AddRow(L"100%", L"满意", L"2");
    AddRow(L"售后", L"a_b", L"3");
    AddRow(L"售后", L"axb", L"4");
    picker->SendWindowMsg(WM_LOGON_DONE, 0, 0);
    // Each search is a literal substring match on type or title: "'s", "0%" and "_" each find only
    // the rows that hold them, so axb is not matched by "_".
    Search(L"'s");
    EXPECT_EQ(Items(Personal()), (std::vector<std::wstring>{L"售前", L"  it's fine"}));
    Search(L"0%");
    EXPECT_EQ(Items(Personal()), (std::vector<std::wstring>{L"100%", L"  满意"}));
    Search(L"_");
    EXPECT_EQ(Items(Personal()), (std::vector<std::wstring>{L"售后", L"  a_b"}));
    Search(L"nothing", true);
    // Without a match, the personal tree is emptied and the no-result box appears.
    EXPECT_TRUE(Items(Personal()).empty());
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"对不起,没有相关的常用语！"});
}

// A found phrase inserts its own content, not that of the phrase at its
// place in the full list; group items insert nothing.
TEST_F(PhrasePickerTest, DoubleClickInsertsThePhrase) {
    AddRow(L"A", L"first", L"content one");
    AddRow(L"B", L"second", L"content two");
    AddPublic(L"问候", L"您好！");
    picker->SendWindowMsg(WM_LOGON_DONE, 0, 0);
    // Type items and the public root insert nothing. After the search, "second" is the only phrase
    // listed, yet it still inserts "content two".
    DoubleClick(Personal(), L"A");
    DoubleClick(Personal(), L"second");
    Search(L"second");
    DoubleClick(Personal(), L"second");
    Command(CPharseDlg::IDC_PUBLIC_TAB);
    DoubleClick(Public(), L"通用常用语");
    DoubleClick(Public(), L"问候");
    EXPECT_EQ(parent.inserted, (std::vector<std::wstring>{L"content two", L"content two", L"您好！"}));
}

TEST_F(PhrasePickerTest, KeysAndTheSettingsButton) {
    AddRow(L"售前", L"发货", L"1");
    AddRow(L"售后", L"退货", L"2");
    picker->SendWindowMsg(WM_LOGON_DONE, 0, 0);
    CWnd* box = picker->GetDlgItem(CPharseDlg::IDC_SEARCH_TEXT);
    box->SetWindowText(L"退");
    box->SetFocus();
    // Return in the search field runs the search.
    WindowProbe::Key(box, Qt::Key_Return);
    EXPECT_EQ(Items(Personal()), (std::vector<std::wstring>{L"售后", L"  退货"}));
    WindowProbe::Key(box, Qt::Key_Escape);
    // Escape in the search field does not hide the picker.
    EXPECT_TRUE(picker->IsWindowVisible());

    Command(CPharseDlg::IDC_SETTINGS);
    // The settings button puts WM_OPEN_PHRASE_SET on the bus, and the parent reads it as the main
    // window.
    EXPECT_EQ(parent.bus, std::vector<UINT>{WM_OPEN_PHRASE_SET});
}

// The area sizes the panel while the main window is still hidden, at every
// logon and form switch: shown later, the panel lays out all its controls,
// each inside it.
TEST_F(PhrasePickerTest, SizedWhileHiddenItIsLaidOutWhenShown) {
    // The resize happens while the parent is hidden; the expected layout is for 200 by 300.
    parent.ShowWindow(SW_HIDE);
    picker->MoveWindow(10, 10, 200, 300);
    parent.ShowWindow(SW_SHOW);
    // Trees are 180 wide (200 less 10 on each side) and run from 55 to 265. The search field
    // starts 6 below that, and the search button ends at 190.
    const struct {
        int id;
        CRect place;
    } expected[] = {
        {CPharseDlg::IDC_PERSONAL_TAB, CRect(CPoint(102, 27), CSize(92, 25))},
        {CPharseDlg::IDC_PERSONAL_TREE, CRect(CPoint(10, 55), CSize(180, 210))},
        {CPharseDlg::IDC_PUBLIC_TREE, CRect(CPoint(10, 55), CSize(180, 210))},
        {CPharseDlg::IDC_SEARCH_TEXT, CRect(CPoint(10, 271), CSize(145, 18))},
        {CPharseDlg::IDC_SEARCH, CRect(CPoint(158, 270), CSize(32, 21))},
        {CPharseDlg::IDC_SETTINGS, CRect(CPoint(125, 5), CSize(70, 11))},
    };
    // Rectangles are compared in the picker's client coordinates.
    for (const auto& [id, place] : expected) {
        CRect shown;
        picker->GetDlgItem(id)->GetWindowRect(&shown);
        picker->ScreenToClient(&shown);
        EXPECT_EQ(shown, place) << "control " << id;
    }
}

TEST_F(PhrasePickerTest, BothTreesShowTheHand) {
    EXPECT_EQ(WindowProbe::CursorAfterMoveOver(&Personal()), Qt::PointingHandCursor);
    EXPECT_NE(WindowProbe::CursorAfterMoveOver(picker->GetDlgItem(CPharseDlg::IDC_SEARCH_TEXT)), Qt::PointingHandCursor);
    // The public tree is hidden until its tab is chosen, so its cursor is checked only after the
    // switch.
    Command(CPharseDlg::IDC_PUBLIC_TAB);
    EXPECT_EQ(WindowProbe::CursorAfterMoveOver(&Public()), Qt::PointingHandCursor);
}

}  // namespace
