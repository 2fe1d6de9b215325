/*
 * Draws a list whose rows each show a picture and two lines of text: rows whose text contains the
 * talking mark get the talking picture, all others the waiting one. Row height is the requested
 * height raised to fit two text lines and the taller picture, and a window-position change is sent
 * so the list measures again whenever the height or pictures change.
 */
#include "CMyListCtrlBT.h"

#include <algorithm>

#include "CDC.h"

namespace {

constexpr wchar_t kTalkingMark[] = L"正在对话中...";
constexpr COLORREF kRowColour = RGB(255, 255, 255);
constexpr COLORREF kSelectedRowColour = RGB(0xD5, 0xE6, 0xF3);
constexpr COLORREF kTextColour = RGB(0, 0, 0);
constexpr int kPictureLeft = 4;
constexpr int kTextLeft = 24;
// Room above and below the two lines of a row.
constexpr int kRowPadding = 2;

// Pictures are found by numeric id, so id 12 loads Skin\Resource\12.bmp.
CString ResourcePath(UINT id) { return CString(L"Skin\\Resource\\" + std::to_wstring(id) + L".bmp"); }

CString WithoutCarriageReturns(CString text) {
    text.Replace(L"\r", L"");
    return text;
}

}  // namespace

void CMyListCtrlBT::OnAttached() {
    // The owner-draw fixed style makes the list call MeasureItem and DrawItem.
    ModifyStyle(0, LVS_OWNERDRAWFIXED);
    CListCtrl::OnAttached();
}

void CMyListCtrlBT::SetRowHeigt(int height) {
    rowHeight_ = height;
    // The list measures its rows again when its window has moved or sized.
    SendMessage(WM_WINDOWPOSCHANGED);
}

void CMyListCtrlBT::LoadBitmapW(UINT waitingId, UINT talkingId) {
    waiting_.Load(ResourcePath(waitingId));
    talking_.Load(ResourcePath(talkingId));
    SendMessage(WM_WINDOWPOSCHANGED);
    Invalidate();
}

// The height asked for, but never less than the two lines of a row in the
// font the rows are drawn with, nor less than a row picture.
void CMyListCtrlBT::MeasureItem(LPMEASUREITEMSTRUCT item) {
    // A height of 0 or less leaves the list's own row height.
    if (rowHeight_ <= 0) return;
    const int pictureHeight = std::max(waiting_.GetSize().cy, talking_.GetSize().cy);
    item->itemHeight = static_cast<UINT>(std::max({rowHeight_, TwoLineHeight(), pictureHeight}));
}

int CMyListCtrlBT::TwoLineHeight() {
    CDC dc;
    CRect measured(0, 0, 0, 0);
    // DT_CALCRECT only measures: a sample two-line text with a 12-pixel line gives 24, plus 4
    // padding, so 28.
    dc.DrawText(CString(L"访客\n") + kTalkingMark, &measured, DT_LEFT | DT_NOPREFIX | DT_CALCRECT);
    return measured.Height() + 2 * kRowPadding;
}

const SkinPicture& CMyListCtrlBT::RowPicture(const CString& text) const {
    // The mark may appear anywhere in the text.
    return text.Find(kTalkingMark) >= 0 ? talking_ : waiting_;
}

void CMyListCtrlBT::DrawItem(LPDRAWITEMSTRUCT item) {
    CDC& dc = *item->hDC;
    const CRect row(item->rcItem);
    dc.FillSolidRect(&row, (item->itemState & ODS_SELECTED) ? kSelectedRowColour : kRowColour);
    const CString text = GetItemText(static_cast<int>(item->itemID), 0);
    const SkinPicture& picture = RowPicture(text);
    if (picture.IsLoaded()) {
        const CSize size = picture.GetSize();
        // Centred vertically: a 16-pixel picture in a 30-pixel row starts 7 pixels down.
        const CRect place(CPoint(row.left + kPictureLeft, row.top + (row.Height() - size.cy) / 2), size);
        picture.DrawNinePart(dc, place, CRect(CPoint(0, 0), size), SkinEdges{});
    }
    // Carriage returns are dropped so CRLF line ends break once, on the line feed.
    const CString lines = WithoutCarriageReturns(text);
    CRect measured(row.left + kTextLeft, 0, row.right, 0);
    dc.DrawText(lines, &measured, DT_LEFT | DT_NOPREFIX | DT_CALCRECT);
    // The text block is centred the same way as the picture, by its measured height.
    CRect textPlace(row.left + kTextLeft, row.top + (row.Height() - measured.Height()) / 2, row.right, row.bottom);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kTextColour);
    dc.DrawText(lines, &textPlace, DT_LEFT | DT_NOPREFIX);
}
