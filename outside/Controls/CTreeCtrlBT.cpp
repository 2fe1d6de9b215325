/*
 * A tree whose items carry a picture id and a text colour in looks_, keyed by item handle.
 * Pictures load on first use from the resource skin folder and are cached by id. The setters
 * accept only items the tree still knows, and DeleteItemMsg drops every look at once. A double
 * click goes to the parent as WM_TREE_DBLCLK with the click point.
 */
#include "CTreeCtrlBT.h"

#include <QPalette>
#include <QWidget>

#include "CBitmap.h"

HTREEITEM CTreeCtrlBT::InsertItemEx(HTREEITEM parent, LPCTSTR text, UINT bitmapId, COLORREF colour) {
    const HTREEITEM item = InsertItem(text, parent, TVI_LAST);
    // A failed insert leaves no look behind.
    if (item) looks_[item] = ItemLook{bitmapId, colour};
    return item;
}

BOOL CTreeCtrlBT::SetItemBitmap(HTREEITEM item, UINT bitmapId) {
    if (!IsKnown(item)) return FALSE;
    // An item the tree knows but that was inserted without InsertItemEx gets a look entry created
    // here.
    looks_[item].bitmapId = bitmapId;
    Invalidate();
    return TRUE;
}

UINT CTreeCtrlBT::GetItemBitmap(HTREEITEM item) const {
    const auto it = looks_.find(item);
    // 0 means no picture, and ItemPicture then returns null.
    return it == looks_.end() ? 0 : it->second.bitmapId;
}

BOOL CTreeCtrlBT::SetItemColor(HTREEITEM item, COLORREF colour) {
    if (!IsKnown(item)) return FALSE;
    looks_[item].colour = colour;
    Invalidate();
    return TRUE;
}

COLORREF CTreeCtrlBT::GetItemColor(HTREEITEM item) const {
    const auto it = looks_.find(item);
    return it == looks_.end() ? RGB(0, 0, 0) : it->second.colour;
}

void CTreeCtrlBT::DeleteItemMsg() {
    looks_.clear();
    Invalidate();
}

bool CTreeCtrlBT::IsKnown(HTREEITEM item) const {
    int image = 0, selectedImage = 0;
    // An item counts as known when the tree can return its images.
    return GetItemImage(item, image, selectedImage);
}

const SkinPicture& CTreeCtrlBT::Picture(UINT bitmapId) const {
    const auto found = pictures_.find(bitmapId);
    if (found != pictures_.end()) return found->second;
    // Cached even when loading fails, so each id's file is tried only once.
    SkinPicture& picture = pictures_[bitmapId];
    picture.Load(CString(L"Skin\\Resource\\") + CString(std::to_wstring(bitmapId)) + CString(L".bmp"));
    return picture;
}

const QImage* CTreeCtrlBT::ItemPicture(HTREEITEM item) const {
    const UINT bitmapId = GetItemBitmap(item);
    return bitmapId ? CBitmap::ImageOf(Picture(bitmapId).GetSafeHandle()) : nullptr;
}

// Callers ask for white names on the tree's white ground; a colour that would
// vanish there gives way to the ordinary text colour.
COLORREF CTreeCtrlBT::ItemTextColour(HTREEITEM item) const {
    const COLORREF colour = GetItemColor(item);
    const QColor ground = GetWidget() ? GetWidget()->palette().color(QPalette::Base) : QColor(Qt::white);
    // The match is exact: a white name on a white Base palette falls back to the tree's ordinary
    // text colour.
    return colour == RGB(ground.red(), ground.green(), ground.blue()) ? CTreeCtrl::ItemTextColour(item) : colour;
}

void CTreeCtrlBT::OnLButtonDblClk(UINT, CPoint point) {
    // x goes in wParam and y in lParam, both in client coordinates.
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_TREE_DBLCLK, static_cast<WPARAM>(point.x), point.y);
}
