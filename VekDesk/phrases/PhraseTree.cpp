/*
 * Builds the phrase trees: MakeImages loads the two pictures in image-index order, and Fill adds
 * one root item per run of equal types with that run's phrases beneath it, opening each root.
 */
#include "phrases/PhraseTree.h"

#include "CBitmap.h"
#include "CImageList.h"
#include "CTreeCtrl.h"

void PhraseTree::MakeImages(CImageList& images) {
    // Magenta is the mask colour. A picture that fails to load is skipped, so the later picture
    // would then take index 0.
    images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 2);
    for (const wchar_t* picture : {L"Skin\\Default\\PhraseType.bmp", L"Skin\\Default\\Phrase.bmp"}) {
        CBitmap bitmap;
        if (bitmap.LoadFromFile(picture)) images.Add(&bitmap, RGB(255, 0, 255));
    }
}

void PhraseTree::Fill(CTreeCtrl& tree, const std::vector<PersonalPhrase>& phrases,
                      const std::function<DWORD_PTR(std::size_t)>& dataOf,
                      const std::function<void(const std::wstring&)>& onType) {
    // Runs are contiguous only, so the phrases must arrive sorted by type; a type split into two
    // runs gets two root items.
    PersonalPhrases::ForEachTypeRun(phrases, [&](std::size_t first, std::size_t end) {
        const HTREEITEM type = tree.InsertItem(phrases[first].type.c_str(), IMAGE_GROUP, IMAGE_GROUP);
        tree.SetItemData(type, 0);
        if (onType) onType(phrases[first].type);
        for (std::size_t row = first; row < end; ++row) {
            const HTREEITEM phrase = tree.InsertItem(phrases[row].name.c_str(), IMAGE_PHRASE, IMAGE_PHRASE, type);
            tree.SetItemData(phrase, dataOf(row));
        }
        tree.Expand(type, TVE_EXPAND);
    });
}
