/*
 * Builds the phrase pop-up and maps a chosen command id back to its text. Personal phrases take
 * ids from FIRST_ID in the order PersonalPhrases::All returns them, and public phrases follow.
 */
#include "chat/PhraseMenu.h"

#include "CInfoMgr.h"
#include "CMenu.h"

namespace {

const wchar_t* const kPublicTitle = L"公共常用语";

}  // namespace

void PhraseMenu::Build(CMenu& menu) {
    // Personal phrases must be loaded and added first, because the public ids start at FIRST_ID
    // plus their count.
    personal_ = PersonalPhrases::All();
    AddPersonal(menu);
    AddPublic(menu);
}

void PhraseMenu::AddPersonal(CMenu& menu) const {
    PersonalPhrases::ForEachTypeRun(personal_, [&](std::size_t first, std::size_t end) {
        CMenu group;
        group.CreatePopupMenu();
        for (std::size_t row = first; row < end; ++row)
            group.AppendMenu(MF_STRING, FIRST_ID + row, personal_[row].name.c_str());
        // Detach hands the sub-menu's handle to the parent menu, so the local CMenu does not
        // destroy it when it leaves scope.
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(group.Detach()), personal_[first].type.c_str());
    });
}

void PhraseMenu::AddPublic(CMenu& menu) {
    publicTitles_.clear();
    CMenu group;
    group.CreatePopupMenu();
    for (const strPublicPhraseInfo* phrase = CInfoMgr::Instance()->GetPublicPharse(); phrase; phrase = phrase->next) {
        group.AppendMenu(MF_STRING, FIRST_ID + personal_.size() + publicTitles_.size(), phrase->title.c_str());
        publicTitles_.push_back(phrase->title);
    }
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(group.Detach()), kPublicTitle);
}

std::optional<std::wstring> PhraseMenu::TextFor(UINT id) const {
    if (!Holds(id)) return std::nullopt;
    // For example, with 3 personal and 2 public phrases, id 2004 gives index 4, which is the
    // second public title; its text is looked up by that title again.
    const std::size_t index = id - FIRST_ID;
    if (index < personal_.size()) return personal_[index].content;
    const std::wstring content = CInfoMgr::Instance()->FindPharse(publicTitles_[index - personal_.size()]);
    if (content.empty()) return std::nullopt;
    return content;
}
