#include "TreeOutline.h"

#include "CTreeCtrlBT.h"

namespace {

void Append(const CTreeCtrlBT& tree, HTREEITEM first, int depth, std::wstring& text) {
    for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
        text += std::wstring(2 * depth, L' ') + tree.GetItemText(item).GetString() + L"#" +
                std::to_wstring(tree.GetItemBitmap(item)) + L"\n";
        Append(tree, tree.GetChildItem(item), depth + 1, text);
    }
}

}  // namespace

std::wstring TreeOutline::Of(const CTreeCtrlBT& tree) {
    std::wstring text;
    Append(tree, tree.GetRootItem(), 0, text);
    return text;
}
