#pragma once
// The trees of the operator's phrases in the phrase windows: one root item
// per type (image 0), its phrases under it (image 1), every type open.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "phrases/PersonalPhrases.h"
#include "WinDefs.h"

class CImageList;
class CTreeCtrl;

class PhraseTree {
public:
    static constexpr int IMAGE_GROUP = 0;
    static constexpr int IMAGE_PHRASE = 1;

    // The two 16 x 16 pictures, in image order.
    static void MakeImages(CImageList& images);
    // Appends the phrases to the tree; each phrase item carries dataOf(its
    // index), each type item 0. `onType` hears each type item's text.
    static void Fill(CTreeCtrl& tree, const std::vector<PersonalPhrase>& phrases,
                     const std::function<DWORD_PTR(std::size_t)>& dataOf,
                     const std::function<void(const std::wstring&)>& onType = {});
};
