#include "chat/PhraseMenu.h"

#include "CInfoMgr.h"
#include "CMenu.h"
#include "common/CUserDatabase.h"

namespace {

const wchar_t* const kPublicTitle = L"公共常用语";

std::wstring TextOf(const _variant_t& value) { return value.IsNull() ? std::wstring() : static_cast<std::wstring>(value); }

}  // namespace

void PhraseMenu::Build(CMenu& menu) {
    ReadPersonal();
    AddPersonal(menu);
    AddPublic(menu);
}

void PhraseMenu::ReadPersonal() {
    personal_.clear();
    _RecordsetPtr rows;
    if (!CUserDatabase::Instance()->Query(rows, "SELECT Pid, Ptype, Pname, Pcontent FROM Phrase order by Ptype, Pname"))
        return;
    try {
        for (; !rows->EndOfFile(); rows->MoveNext())
            personal_.push_back(
                {TextOf(rows->GetCollect(L"Ptype")), TextOf(rows->GetCollect(L"Pname")), TextOf(rows->GetCollect(L"Pcontent"))});
    } catch (const _com_error&) {
        personal_.clear();
    }
}

// The rows come ordered by type: each run of one type is one sub-menu.
void PhraseMenu::AddPersonal(CMenu& menu) const {
    for (std::size_t first = 0; first < personal_.size();) {
        CMenu group;
        group.CreatePopupMenu();
        std::size_t row = first;
        for (; row < personal_.size() && personal_[row].type == personal_[first].type; ++row)
            group.AppendMenu(MF_STRING, FIRST_ID + row, personal_[row].name.c_str());
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(group.Detach()), personal_[first].type.c_str());
        first = row;
    }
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
    const std::size_t index = id - FIRST_ID;
    if (index < personal_.size()) return personal_[index].content;
    const std::wstring content = CInfoMgr::Instance()->FindPharse(publicTitles_[index - personal_.size()]);
    if (content.empty()) return std::nullopt;
    return content;
}
