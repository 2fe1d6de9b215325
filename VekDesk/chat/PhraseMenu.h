#pragma once
// The phrase menu of a chat page: the operator's own phrases (table Phrase)
// in one sub-menu per type, then the public phrases the server sent under
// "公共常用语", numbered on from FIRST_ID over the whole menu. A chosen id
// maps back to the phrase the menu showed.
#include <optional>
#include <string>
#include <vector>

#include "phrases/PersonalPhrases.h"
#include "WinDefs.h"

class CMenu;

class PhraseMenu {
public:
    static constexpr UINT FIRST_ID = 2000;

    // Reads the phrases anew and fills the pop-up menu; without the table
    // only the public phrases are offered.
    void Build(CMenu& menu);
    bool Holds(UINT id) const { return id >= FIRST_ID && id - FIRST_ID < personal_.size() + publicTitles_.size(); }
    // The text to insert for the id the menu showed; none for a public phrase
    // that is gone since.
    std::optional<std::wstring> TextFor(UINT id) const;

private:
    void AddPersonal(CMenu& menu) const;
    void AddPublic(CMenu& menu);

    std::vector<PersonalPhrase> personal_;
    std::vector<std::wstring> publicTitles_;
};
