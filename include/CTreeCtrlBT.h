#pragma once
// The operators' tree: each item shows a numbered bitmap resource before its
// text ("Skin\Resource\<id>.bmp", magenta transparent; a missing picture
// leaves its place empty) and its text in a colour of its own. A double click
// tells the parent WM_TREE_DBLCLK with the point in client coordinates
// instead of toggling the item.
#include <map>
#include <unordered_map>

#include "CTreeCtrl.h"
#include "SkinPicture.h"

// wParam x, lParam y of a double click on the tree.
constexpr UINT WM_TREE_DBLCLK = 0x52D;

class CTreeCtrlBT : public CTreeCtrl {
public:
    // Appended last under parent (TVI_ROOT for a top item).
    HTREEITEM InsertItemEx(HTREEITEM parent, LPCTSTR text, UINT bitmapId, COLORREF colour);
    BOOL SetItemBitmap(HTREEITEM item, UINT bitmapId);
    UINT GetItemBitmap(HTREEITEM item) const;
    BOOL SetItemColor(HTREEITEM item, COLORREF colour);
    COLORREF GetItemColor(HTREEITEM item) const;
    // Forgets every item's bitmap and colour.
    void DeleteItemMsg();

    const QImage* ItemPicture(HTREEITEM item) const override;
    COLORREF ItemTextColour(HTREEITEM item) const override;

protected:
    void OnLButtonDblClk(UINT flags, CPoint point) override;

private:
    struct ItemLook {
        UINT bitmapId = 0;
        COLORREF colour = RGB(0, 0, 0);
    };
    bool IsKnown(HTREEITEM item) const;
    const SkinPicture& Picture(UINT bitmapId) const;

    // Looked up on every repaint and state change: hashed, for large trees.
    std::unordered_map<HTREEITEM, ItemLook> looks_;
    mutable std::map<UINT, SkinPicture> pictures_;
};
