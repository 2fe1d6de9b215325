// CChatDlg: the emoticon picker, the phrase menu and the send-key menu.
#include "chat/CChatDlg.h"
#include "chat/CFaceDlg.h"
#include "CInfoMgr.h"
#include "CMenu.h"
#include "common/CTextInfo.h"
#include "MenuTemplate.h"

namespace {

// The picker's top sits 76 pixels above the top of the emoticon button.
constexpr int kPickerAboveButton = 76;
// The phrase menu opens 27 pixels left of and 27 pixels below the phrase button's top-left corner.
constexpr int kPhraseMenuOffset = 27;

// Registers the send-key menu template during static initialisation; the bool only keeps
// Register's result. The template is one popup with two items whose texts are replaced when the
// menu is shown.
const bool sendKeyMenu = MenuTemplates::Register(MenuTemplate{
    CChatDlg::IDR_SEND_KEY_MENU,
    {{0, L"", MF_POPUP,
      {{CChatDlg::ID_SEND_KEY_ENTER, L"按 Enter 发送消息", MF_STRING, {}},
       {CChatDlg::ID_SEND_KEY_CTRL_ENTER, L"按 Ctrl+Enter 发送消息", MF_STRING, {}}}}}});

}  // namespace

// The picker deletes itself.
void CChatDlg::ShowFacePicker() {
    // The picker is deleted here only when Create fails. It is placed one pixel right of the
    // emoticon button's left edge, with the fixed size from CFaceDlg.
    auto* picker = new CFaceDlg(this);
    if (!picker->Create(CFaceDlg::IDD, this)) {
        delete picker;
        return;
    }
    CRect button;
    m_btnFace.GetWindowRect(&button);
    picker->SetWindowPos(nullptr, button.left + 1, button.top - kPickerAboveButton, CFaceDlg::WIDTH, CFaceDlg::HEIGHT,
                         SWP_NOZORDER);
    picker->ShowWindow(SW_SHOW);
}

// Nothing shows if the template cannot be loaded. Both item texts are replaced by position with
// the stored texts, keeping their command ids. A send-key setting of 1 checks Ctrl+Enter; any
// other value checks Enter. The menu opens one pixel below the button.
void CChatDlg::ShowSendKeyMenu() {
    CMenu menu;
    if (!menu.LoadMenu(IDR_SEND_KEY_MENU)) return;
    CMenu* keys = menu.GetSubMenu(0);
    const CTextInfo& texts = *CTextInfo::Instance();
    keys->ModifyMenu(0, MF_BYPOSITION | MF_STRING, ID_SEND_KEY_ENTER, texts.Get(CTextInfo::Enter));
    keys->ModifyMenu(1, MF_BYPOSITION | MF_STRING, ID_SEND_KEY_CTRL_ENTER, texts.Get(CTextInfo::CtrlEnter));
    const UINT current = CInfoMgr::Instance()->GetSendKey() == 1 ? ID_SEND_KEY_CTRL_ENTER : ID_SEND_KEY_ENTER;
    keys->CheckMenuItem(current, MF_BYCOMMAND | MF_CHECKED);
    CRect button;
    m_btnSendKey.GetWindowRect(&button);
    keys->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.left, button.bottom + 1, this);
}

void CChatDlg::ShowPhraseMenu() {
    CMenu menu;
    menu.CreatePopupMenu();
    // The menu is built anew from m_phraseMenu each time, so it shows the phrases as they are now.
    m_phraseMenu.Build(menu);
    CRect button;
    m_btnPhrase.GetWindowRect(&button);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.left - kPhraseMenuOffset,
                        button.top + kPhraseMenuOffset, this);
}

// A public phrase gone since the menu showed inserts nothing.
void CChatDlg::InsertPhrase(int index) {
    // The index maps to a command id by adding it to FIRST_ID, so index 2 asks for FIRST_ID + 2.
    const std::optional<std::wstring> text = m_phraseMenu.TextFor(PhraseMenu::FIRST_ID + static_cast<UINT>(index));
    if (text) InsertInputText(text->c_str());
}
