// The input aids of a chat page: the emoticon picker over the emoticon
// button and the send-key menu.
#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <tuple>

#include "chat/CFaceDlg.h"
#include "ChatPageFixture.h"
#include "CMenu.h"
#include "common/CUserDatabase.h"
#include "CRichEditCtrl.h"
#include "EventWait.h"
#include "MessageLoop.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

namespace {

// Each test starts with a page open on one visitor; the picker's window handle is kept apart from
// the pointer so that a picker which closed itself can be told by its window alone.
class ChatInputAidsTest : public ChatPageTest {
protected:
    void SetUp() override {
        ChatPageTest::SetUp();
        ASSERT_TRUE(Open(AddVisitor("V1001", L"1_北京访客")));
    }
    void TearDown() override {
        // Only a picker whose window still exists is destroyed here; one that already closed
        // itself is left alone.
        if (picker && IsWindow(pickerHandle)) picker->DestroyWindow();
        ChatPageTest::TearDown();
    }

    // Opens the picker from the page's emoticon button.
    void OpenPicker() {
        // The picker is found among the visible top-level widgets by the object each belongs to;
        // if several match, the last one found is kept.
        page->SendMessage(WM_COMMAND, CChatDlg::IDC_FACE);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                if (auto* found = dynamic_cast<CFaceDlg*>(MessageLoop::OwnerOf(window))) picker = found;
        ASSERT_NE(picker, nullptr);
        pickerHandle = picker->GetSafeHwnd();
    }
    bool PickerGone() const { return !IsWindow(pickerHandle); }
    // The emoticon pictures under the program folder, where the input finds them.
    static void InstallFaces() {
        std::filesystem::copy(std::filesystem::path(std::getenv("VEK_SOURCE_DIR")) / "Face",
                              TestProgramFolder::Path() / "Face");
    }
    // A click is a move followed by a press, because the move sets the hovered cell that the press
    // then inserts.
    void Click(int x, int y) {
        WindowProbe::MouseMoveTo(picker, x, y, Qt::NoButton);
        WindowProbe::LeftPress(picker, x, y);
    }

    // Stays null until OpenPicker finds one.
    CFaceDlg* picker = nullptr;
    HWND pickerHandle = nullptr;
};

TEST_F(ChatInputAidsTest, PickerOpensAboveTheEmoticonButton) {
    OpenPicker();
    CRect button;
    page->GetDlgItem(CChatDlg::IDC_FACE)->GetWindowRect(&button);
    CRect place;
    picker->GetWindowRect(&place);
    // The picker is 281 by 71 pixels and sits one pixel right of the button's left edge, with its
    // top 76 pixels above the button's top, so its bottom edge is 5 pixels above the button.
    EXPECT_EQ(place, CRect(button.left + 1, button.top - 76, button.left + 1 + 281, button.top - 76 + 71));
}

// (200, 50) lies in column 6 of row 1: cell 15.
TEST_F(ChatInputAidsTest, ClickInsertsTheHoveredCodeAndCloses) {
    page->GetDlgItem(CChatDlg::IDC_INPUT)->SetWindowText(L"好的xyz");
    // Selects "xyz" (characters 2 to 5), so the inserted code replaces it and "好的" stays.
    static_cast<CRichEditCtrl*>(page->GetDlgItem(CChatDlg::IDC_INPUT))->SetSel(2, 5);
    OpenPicker();
    // (200 − 5) / 30 = 6 and (50 − 5) / 30 = 1, so the cell is 1 × 9 + 6, and codes[15] is
    // "[(p)]".
    Click(200, 50);
    EXPECT_EQ(InputText(), L"好的[(p)]");
    EXPECT_TRUE(EventWait::Until([&] { return PickerGone(); }));
}

// Each cell, row-major in two rows of nine 30-pixel cells from (5, 5), with
// its code; the input draws each as one picture and reads it back as its code.
TEST_F(ChatInputAidsTest, EachCellInsertsItsCodeAsAPicture) {
    const wchar_t* const codes[] = {L"[:)]",  L"[:p]",   L"[:D]", L"[:|]",  L"[:?]",  L"[:!]",
                                    L"[:(]",  L"[:~(]",  L"[:x]", L"[+o(]", L"[8(]",  L"[:@]",
                                    L"[(@@)]", L"[$$]", L"[(T)]", L"[(p)]", L"[(g)]", L"[(m)]"};
    InstallFaces();
    auto* input = static_cast<CRichEditCtrl*>(page->GetDlgItem(CChatDlg::IDC_INPUT));
    for (int cell = 0; cell < 18; ++cell) {
        // The input is emptied each round so that every cell's code is checked on its own.
        input->SetWindowText(L"");
        OpenPicker();
        // Aims at each cell's centre: for cell 10, column 10 % 9 = 1 and row 10 / 9 = 1 both give
        // 5 + 30 + 15 = 50.
        Click(5 + 30 * (cell % 9) + 15, 5 + 30 * (cell / 9) + 15);
        EXPECT_EQ(InputText(), CString(codes[cell])) << "cell " << cell;
        // A length of 1 shows the code became a single embedded object rather than its characters.
        EXPECT_EQ(input->GetTextLengthEx(GTL_DEFAULT), 1) << "cell " << cell << " is not one picture";
        // The picker must be gone before the next round opens a new one.
        ASSERT_TRUE(EventWait::Until([&] { return PickerGone(); })) << "cell " << cell;
    }
}

// Codes typed or pasted among words become pictures; "[!]" (the nineteenth
// code) stays text. The plain text gives every code back where it stood.
TEST_F(ChatInputAidsTest, CodesDrawnAsPicturesComeBackAsCodesInThePlainText) {
    InstallFaces();
    auto* input = static_cast<CRichEditCtrl*>(page->GetDlgItem(CChatDlg::IDC_INPUT));
    const CString typed = L"你好[:)]x[(m)][!][:)]";
    input->ReplaceSel(typed);
    EXPECT_EQ(InputText(), typed);
    // Three pictures in place of 4 + 5 + 4 characters.
    EXPECT_EQ(input->GetTextLengthEx(GTL_DEFAULT), typed.GetLength() - (4 - 1) - (5 - 1) - (4 - 1));
    CString range;
    // Range 2 to 3 is the first picture, right after "你好"; reading that one position back yields
    // the whole code.
    input->GetTextRange(2, 3, range);
    EXPECT_EQ(range, CString(L"[:)]"));
}

// The margin belongs to no cell: the cell hovered last counts.
TEST_F(ChatInputAidsTest, MarginClickTakesTheLastHoveredCell) {
    OpenPicker();
    // (275, 34) counts as cell 8, the last cell of row 0; the press at (278, 68) then lies past
    // the grid's right edge at 5 + 9 × 30 = 275.
    WindowProbe::MouseMoveTo(picker, 275, 34, Qt::NoButton);
    EXPECT_EQ(picker->GetHoveredCell(), 8);
    Click(278, 68);
    // codes[8] is "[:x]", so the margin press inserted the cell hovered before it.
    EXPECT_EQ(InputText(), L"[:x]");
}

TEST_F(ChatInputAidsTest, ClickBeforeAnyHoverInsertsNothingAndStays) {
    OpenPicker();
    // (2, 2) lies in the 5-pixel margin before the first cell, and no move has set a hovered cell
    // before this press.
    WindowProbe::LeftPress(picker, 2, 2);
    // The picker closes only through its close timer: a press that starts no
    // timer leaves it open for good.
    EXPECT_EQ(picker->GetActiveTimers().count(ClosingPopupDlg::TIMER_CLOSE), 0u);
    EXPECT_FALSE(PickerGone());
    EXPECT_TRUE(InputText().IsEmpty());
}

TEST_F(ChatInputAidsTest, LosingTheActivationClosesWithoutInserting) {
    OpenPicker();
    // (20, 20) hovers cell 0, which shows that a hovered cell alone inserts nothing when the
    // activation is lost.
    WindowProbe::MouseMoveTo(picker, 20, 20, Qt::NoButton);
    picker->SendMessage(WM_ACTIVATE, WA_INACTIVE);
    EXPECT_TRUE(EventWait::Until([&] { return PickerGone(); }));
    EXPECT_TRUE(InputText().IsEmpty());
}

TEST_F(ChatInputAidsTest, SendKeyMenuShowsTheKeyAndSwitchesIt) {
    store().SetSendKey(0);
    // The queued id is what the next shown menu returns, so the command runs without anyone
    // picking from a menu.
    CMenu::ChooseNext(CChatDlg::ID_SEND_KEY_CTRL_ENTER);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND_KEY);
    // Send key 0 is Enter and 1 is Ctrl+Enter, so the stored value follows the item chosen.
    ASSERT_TRUE(EventWait::Until([&] { return store().GetSendKey() == 1; }));
    const CMenu::Shown& shown = CMenu::LastShown();
    ASSERT_EQ(shown.items.size(), 2u);
    EXPECT_EQ(shown.items[0].id, CChatDlg::ID_SEND_KEY_ENTER);
    EXPECT_EQ(shown.items[0].text, L"按 Enter 发送消息");
    // The check mark shows the key in force when the menu opened, so Enter is checked even though
    // Ctrl+Enter is then chosen.
    EXPECT_EQ(shown.items[0].state & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(shown.items[1].text, L"按 Ctrl+Enter 发送消息");
    EXPECT_EQ(shown.items[1].state & MF_CHECKED, 0u);
    CRect button;
    page->GetDlgItem(CChatDlg::IDC_SEND_KEY)->GetWindowRect(&button);
    // The menu opens one pixel below the button's bottom-left corner.
    EXPECT_EQ(shown.at, CPoint(button.left, button.bottom + 1));

    CMenu::ChooseNext(CChatDlg::ID_SEND_KEY_ENTER);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND_KEY);
    ASSERT_TRUE(EventWait::Until([&] { return store().GetSendKey() == 0; }));
    // With key 0 back in the store, the Ctrl+Enter item is still checked, because the menu showed
    // key 1.
    EXPECT_EQ(CMenu::LastShown().items[1].state & MF_CHECKED, MF_CHECKED);
}

// ---------------------------------------------------------------- phrases

class ChatPhraseMenuTest : public ChatInputAidsTest {
protected:
    static void AddPersonal(const wchar_t* type, const wchar_t* name, const wchar_t* content) {
        CUserDatabase& database = *CUserDatabase::Instance();
        // Writes one personal phrase straight into the Phrase table with three bound text
        // parameters; exactly one row must be inserted.
        ASSERT_TRUE(database.PrepareCommand("INSERT INTO Phrase(Ptype, Pname, Pcontent) VALUES(?,?,?)"));
        for (const auto& [column, value] : {std::pair{"Ptype", type}, std::pair{"Pname", name}, std::pair{"Pcontent", content}})
            database.AddParameter(column, value, static_cast<long>(std::wcslen(value)), adVarChar, adParamInput);
        ASSERT_EQ(database.ExecuteCommand(), 1);
    }
    void AddPublic(const wchar_t* title, const wchar_t* content) {
        // Public phrases go into the store, not the database, so dropping the Phrase table later
        // leaves them in place.
        auto* phrase = new strPublicPhraseInfo();
        phrase->title = title;
        phrase->content = content;
        store().InsertPublicPharse(phrase);
    }
    // Shows the menu and picks the id, as the operator would.
    void Choose(UINT id) {
        CMenu::ChooseNext(id);
        page->SendMessage(WM_COMMAND, CChatDlg::IDC_PHRASE);
        // Pending events are processed so the chosen phrase is in the input before the test reads
        // it.
        WindowProbe::ProcessEvents();
    }
    static std::vector<std::tuple<UINT, std::wstring, int>> Shown() {
        std::vector<std::tuple<UINT, std::wstring, int>> items;
        // Flattens the last menu into id, text and nesting depth so it can be compared as a whole.
        for (const CMenu::ShownItem& item : CMenu::LastShown().items) items.emplace_back(item.id, item.text.str(), item.depth);
        return items;
    }
};

TEST_F(ChatPhraseMenuTest, PersonalPhrasesByTypeThenThePublicOnes) {
    AddPersonal(L"售后", L"退货", L"七天无理由退货。");
    AddPersonal(L"售前", L"发货", L"当天发货。");
    AddPersonal(L"售前", L"价格", L"价格请看商品页面。");
    AddPublic(L"问候", L"您好，请问有什么可以帮您？");
    // Phrase ids count up from 2000 in menu order, so the one public phrase after three personal
    // ones is 2003.
    Choose(2003);
    EXPECT_EQ(InputText(), L"您好，请问有什么可以帮您？");
    using Item = std::tuple<UINT, std::wstring, int>;
    // Types and names appear in this order, not in the order they were added; public phrases come
    // last under their own heading.
    const std::vector<Item> expected = {Item{0, L"售前", 0}, Item{2000, L"价格", 1}, Item{2001, L"发货", 1},
                                        Item{0, L"售后", 0}, Item{2002, L"退货", 1}, Item{0, L"公共常用语", 0},
                                        Item{2003, L"问候", 1}};
    std::vector<Item> shown = Shown();
    for (Item& item : shown)
        if (std::get<1>(item) == L"售前" || std::get<1>(item) == L"售后" || std::get<1>(item) == L"公共常用语")
            std::get<0>(item) = 0;  // a sub-menu's id is its handle
    EXPECT_EQ(shown, expected);
    CRect button;
    page->GetDlgItem(CChatDlg::IDC_PHRASE)->GetWindowRect(&button);
    // The menu opens 27 pixels left of the button's left edge and 27 pixels below its top.
    EXPECT_EQ(CMenu::LastShown().at, CPoint(button.left - 27, button.top + 27));

    Choose(2001);
    // The second phrase lands after the text already in the input, which stays.
    EXPECT_EQ(InputText(), L"您好，请问有什么可以帮您？当天发货。");
}

TEST_F(ChatPhraseMenuTest, WithoutPersonalPhrasesOrTheirTableOnlyPublicOnes) {
    AddPublic(L"问候", L"您好！");
    AddPublic(L"结束", L"再见！");
    Choose(2001);
    EXPECT_EQ(InputText(), L"再见！");
    // With no personal phrases, public entries start at 2000; entry 0 is the heading.
    EXPECT_EQ(std::get<0>(Shown().at(1)), 2000u);

    AddPersonal(L"售前", L"发货", L"当天发货。");
    // A row is added and then the whole table is dropped, so the menu must cope with a missing
    // table and still list the public phrases.
    CUserDatabase::Instance()->Execute(L"DROP TABLE Phrase");
    page->GetDlgItem(CChatDlg::IDC_INPUT)->SetWindowText(L"");
    Choose(2000);
    EXPECT_EQ(InputText(), L"您好！");
    // The heading plus the two public phrases.
    ASSERT_EQ(Shown().size(), 3u);
    EXPECT_EQ(std::get<1>(Shown()[0]), L"公共常用语");
}

TEST_F(ChatPhraseMenuTest, APublicPhraseGoneSinceTheMenuShowedInsertsNothing) {
    AddPublic(L"问候", L"您好！");
    // Choosing 0 shows the menu but picks nothing, so ids are assigned without inserting anything.
    Choose(0);
    // After the title changes, the command for the entry shown as "问候" finds no phrase to insert.
    store().GetPublicPharse()->title = L"别的";
    page->SendMessage(WM_COMMAND, 2000);
    EXPECT_TRUE(InputText().IsEmpty());
    page->SendMessage(WM_COMMAND, 2001);  // never shown
    EXPECT_TRUE(InputText().IsEmpty());
}

}  // namespace
