/*
 * Exercises the popup menu wrapper without a real menu loop. CMenu::ChooseNext presets the command
 * that the next TrackPopupMenu picks. CMenu::LastShown records the items of the last menu shown,
 * flattened so that a submenu's items follow their popup entry at a greater depth. A menu template
 * registered under an id lets LoadMenu build a menu from that id. The tests check which choices
 * come back with TPM_RETURNCMD, which are instead posted to an owner window and arrive only once
 * events are processed, and how text and state changes on a loaded menu read back.
 */
#include <gtest/gtest.h>

#include "CMenu.h"
#include "ListsTestDialog.h"
#include "MenuTemplate.h"
#include "WindowProbe.h"

namespace {

constexpr UINT IDR_TEST_MENU = 9990;
// Registered during static initialization, so the template exists before any test calls
// LoadMenu(IDR_TEST_MENU). Its single top-level popup holds two commands around a separator, which
// the resource test reads as positions 0 to 2.
const bool testMenuRegistered = MenuTemplates::Register(MenuTemplate{
    IDR_TEST_MENU,
    {{0, L"top", MF_POPUP, {{32798, L"发送即时消息", MF_STRING, {}}, {0, L"", MF_SEPARATOR, {}}, {32800, L"查看聊天记录", MF_STRING, {}}}}}});

// Ids of the last shown menu's items in order. Both separators and popup entries appear as 0, as
// the expectations below show.
std::vector<UINT> ShownIds() {
    std::vector<UINT> ids;
    for (const auto& item : CMenu::LastShown().items) ids.push_back(item.id);
    return ids;
}

TEST(MenuTest, PopupReturnsTheChosenCommand) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 2000, L"one");
    menu.AppendMenu(MF_STRING | MF_GRAYED, 2001, L"two");
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING | MF_CHECKED, 2002, L"three");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), L"公共常用语");

    struct Case {
        UINT chosen;
        UINT returned;
    };
    // Each case presets a choice and expects it back only if it names an enabled command. 2001 is
    // greyed and 4711 is in no item, so both return 0, as does choosing 0. 2002 sits in the
    // submenu and still comes back.
    for (const Case& c : {Case{2000, 2000}, Case{2002, 2002}, Case{2001, 0}, Case{4711, 0}, Case{0, 0}}) {
        CMenu::ChooseNext(c.chosen);
        EXPECT_EQ(static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 20, nullptr)), c.returned) << c.chosen;
    }
    const auto& shown = CMenu::LastShown();
    EXPECT_EQ(shown.at, CPoint(10, 20));
    // The submenu's 2002 follows its popup entry (id 0) in the flattened view, and its depth of 1
    // is checked below.
    EXPECT_EQ(ShownIds(), (std::vector<UINT>{2000, 2001, 0, 2002}));
    EXPECT_EQ(shown.items[1].state, MF_GRAYED);
    EXPECT_EQ(shown.items[2].state, MF_POPUP);
    EXPECT_EQ(shown.items[2].text, CString(L"公共常用语"));
    EXPECT_EQ(shown.items[3].state, MF_CHECKED);
    EXPECT_EQ(shown.items[3].depth, 1);
}

TEST(MenuTest, ChoiceWithoutReturnCmdIsPostedAsCommand) {
    ListsTestDialog owner;
    ASSERT_TRUE(owner.Create(ListsTestDialog::IDD));
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 32790, L"直接发送");
    CMenu::ChooseNext(32790);
    // Without TPM_RETURNCMD the call returns nonzero and posts the choice, so commands stays empty
    // until the event loop runs.
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_RIGHTBUTTON, 0, 0, &owner));
    EXPECT_TRUE(owner.commands.empty());
    WindowProbe::ProcessEvents();
    EXPECT_EQ(owner.commands, std::vector<UINT>{32790});
    // Choosing 0 posts nothing, so after processing the owner still holds just the one command.
    CMenu::ChooseNext(0);
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, 0, 0, &owner);
    WindowProbe::ProcessEvents();
    EXPECT_EQ(owner.commands.size(), 1u);
    owner.DestroyWindow();
}

TEST(MenuTest, ResourceMenuCanBeRetitledCheckedAndGreyed) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    // An id with no registered template fails to load.
    EXPECT_FALSE(CMenu().LoadMenu(1));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMenuItemCount(), 3);
    EXPECT_EQ(popup->GetMenuItemID(2), 32800u);
    // Replacing by position 0 also gives the item the id 32794, which every later by-command call
    // relies on.
    EXPECT_TRUE(popup->ModifyMenu(0, MF_BYPOSITION | MF_STRING, 32794, L"按 Enter 发送消息"));
    // The return is the item's previous check state. An id that is in no item gives -1, as the
    // next check but one shows.
    EXPECT_EQ(popup->CheckMenuItem(32794, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(popup->EnableMenuItem(32800, MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(popup->CheckMenuItem(1234, MF_CHECKED), static_cast<UINT>(-1));
    CString text;
    popup->GetMenuString(32794, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString(L"按 Enter 发送消息"));
    // Asked on the top-level menu, the by-command lookup still finds the item inside its popup.
    EXPECT_EQ(menu.GetMenuState(32794, MF_BYCOMMAND), MF_CHECKED);

    // 32800 was greyed above, so choosing it returns 0.
    CMenu::ChooseNext(32800);
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 0);
    CMenu::ChooseNext(32794);
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 32794);
    EXPECT_EQ(ShownIds(), (std::vector<UINT>{32794, 0, 32800}));
    EXPECT_EQ(CMenu::LastShown().items[1].state, MF_SEPARATOR);
}

}  // namespace
