/*
 * Draws a quick-find list as an owner-drawn list view with fixed row height. Each row shows its
 * first column's text in a 12-pixel font, indented past a state picture, plus that colleague's
 * picture when the row's item data holds a colleague. OnAttached must run first, since it sets the
 * owner-draw style and makes the font. SetRowHeight and LoadStateBitmaps supply the row height and
 * the two pictures.
 */
#include "classic/CMySearchList.h"

#include <string>

#include "CDC.h"

namespace {

constexpr int kTextIndent = 30;
constexpr int kPictureLeft = 5;
constexpr int kPictureTop = 3;
// The state pictures are the tree's, keyed on the skin's colour key.
constexpr COLORREF kPictureKey = RGB(255, 0, 255);
constexpr BYTE kProofQuality = 2;
constexpr BYTE kSearchFontFamily = 0x20;

// Builds a path from an id, e.g. 123 gives Skin\Resource\123.bmp.
CString ResourcePath(UINT id) { return CString((L"Skin\\Resource\\" + std::to_wstring(id) + L".bmp").c_str()); }

}  // namespace

void CMySearchList::OnAttached() {
    ModifyStyle(0, LVS_OWNERDRAWFIXED);
    CListCtrl::OnAttached();
    font_.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, kProofQuality, kSearchFontFamily, L"宋体");
}

void CMySearchList::SetRowHeight(int height) {
    rowHeight_ = height;
    // Sending WM_WINDOWPOSCHANGED makes the list view ask for the item height again, which
    // MeasureItem answers.
    SendMessage(WM_WINDOWPOSCHANGED);
}

void CMySearchList::LoadStateBitmaps(UINT notOffline, UINT offline) {
    notOffline_.LoadFromFile(ResourcePath(notOffline));
    offline_.LoadFromFile(ResourcePath(offline));
}

void CMySearchList::MeasureItem(LPMEASUREITEMSTRUCT item) {
    // A height below 1 leaves the list's own row height.
    if (rowHeight_ >= 1) item->itemHeight = static_cast<UINT>(rowHeight_);
}

// Selected rows look like the others.
void CMySearchList::DrawItem(LPDRAWITEMSTRUCT item) {
    CDC& dc = *item->hDC;
    const int row = static_cast<int>(item->itemID);
    CRect bounds;
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    CRect text = bounds;
    text.left += kTextIndent;
    text.bottom -= 1;
    CFont* previous = dc.SelectObject(&font_);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(GetItemText(row, 0), &text, DT_SINGLELINE | DT_VCENTER);
    dc.SelectObject(previous);
    // Rows whose item data is null get text only.
    if (const auto* colleague = reinterpret_cast<const strUserInfo*>(GetItemData(row))) {
        DrawStatePicture(dc, bounds, *colleague);
    }
}

void CMySearchList::DrawStatePicture(CDC& dc, const CRect& row, const strUserInfo& colleague) {
    // State 0 picks the offline picture; any other state picks the other one.
    const CBitmap& picture = colleague.state == 0 ? offline_ : notOffline_;
    // A picture that failed to load is skipped, leaving the text alone.
    if (!picture.GetSafeHandle()) return;
    const CSize size = picture.GetSize();
    CDC source;
    source.CreateCompatibleDC(&dc);
    CBitmap* previous = source.SelectObject(const_cast<CBitmap*>(&picture));
    dc.TransparentBlt(row.left + kPictureLeft, row.top + kPictureTop, size.cx, size.cy, &source, 0, 0, size.cx, size.cy,
                      kPictureKey);
    source.SelectObject(previous);
}
