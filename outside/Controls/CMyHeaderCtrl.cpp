/*
 * Paints a list header: a white band, the skin picture stretched across it, then each column's
 * title in its own alignment with a thin divider at its right edge. The picture is loaded from the
 * default skin folder by name, on attach when not yet loaded, and again whenever SetHeadBitmap
 * changes the name.
 */
#include "CMyHeaderCtrl.h"

#include "CPaintDC.h"
#include "CPen.h"

namespace {

constexpr wchar_t kDefaultPicture[] = L"headbmp.bmp";
constexpr COLORREF kTitleColour = RGB(0x3D, 0x3D, 0x3D);
constexpr COLORREF kDividerColour = RGB(0xC6, 0xCE, 0xDA);
constexpr COLORREF kBandColour = RGB(255, 255, 255);
// The picture's bottom line stays one pixel high however the band is stretched.
constexpr SkinEdges kPictureEdges{0, 0, 0, 1};
constexpr int kTitleInset = 6;
constexpr int kDividerInset = 4;
// Titles are read into a buffer of this size, so at most 127 characters plus the NUL are shown.
constexpr int kTitleLength = 128;

UINT AlignmentOf(int format) {
    // Center is tested before right, so a format with both bits is centred.
    if (format & HDF_CENTER) return DT_CENTER;
    if (format & HDF_RIGHT) return DT_RIGHT;
    return DT_LEFT;
}

}  // namespace

CMyHeaderCtrl::CMyHeaderCtrl() : pictureName_(kDefaultPicture) {}

void CMyHeaderCtrl::SetHeadBitmap(const CString& name) {
    pictureName_ = name;
    LoadPicture();
    // Without a window only the name and picture change, and the first paint shows them.
    if (m_hWnd) Invalidate();
}

void CMyHeaderCtrl::OnAttached() {
    CHeaderCtrl::OnAttached();
    if (!picture_.IsLoaded()) LoadPicture();
}

void CMyHeaderCtrl::LoadPicture() { picture_.Load(L"Skin\\Default\\" + pictureName_); }

void CMyHeaderCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect band;
    GetClientRect(&band);
    dc.FillSolidRect(&band, kBandColour);
    // Without a loaded picture the band stays plain white.
    if (picture_.IsLoaded()) picture_.DrawNinePart(dc, band, CRect(CPoint(0, 0), picture_.GetSize()), kPictureEdges);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kTitleColour);
    for (int index = 0; index < GetItemCount(); ++index) DrawTitle(dc, index);
}

void CMyHeaderCtrl::DrawTitle(CDC& dc, int index) {
    CRect item;
    GetItemRect(index, &item);
    // Zeroed so that an item with no text draws nothing.
    wchar_t title[kTitleLength] = {};
    HDITEM about;
    about.mask = HDI_TEXT | HDI_FORMAT;
    about.pszText = title;
    about.cchTextMax = kTitleLength;
    GetItem(index, &about);
    CRect text(item.left + kTitleInset, item.top, item.right - kTitleInset, item.bottom);
    dc.DrawText(title, &text, AlignmentOf(about.fmt) | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    CPen divider(PS_SOLID, 1, kDividerColour);
    // The old pen is put back before the divider pen goes out of scope.
    CPen* previous = dc.SelectObject(&divider);
    // Drawn in the item's last pixel column, kDividerInset pixels short of top and bottom.
    dc.MoveTo(item.right - 1, item.top + kDividerInset);
    dc.LineTo(item.right - 1, item.bottom - kDividerInset);
    dc.SelectObject(previous);
}
