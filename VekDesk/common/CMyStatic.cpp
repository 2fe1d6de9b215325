#include "common/CMyStatic.h"

#include "CDC.h"
#include "CInfoMgr.h"

namespace {
constexpr COLORREF kStaticFrameColour = RGB(0x86, 0x86, 0x86);
constexpr COLORREF kGroundColour = RGB(0xcc, 0xcc, 0xcc);
constexpr COLORREF kStaticBarColour = 0x663300;
constexpr COLORREF kStaticTextColour = RGB(255, 255, 255);
constexpr int kInset = 2;
const CRect kTextRect(110, 5, 270, 20);
}  // namespace

void CMyStatic::SetBar(int right, const CString& text) {
    CRect client;
    GetClientRect(&client);
    barRight_ = right;
    barRect_ = CRect(kInset, kInset, right, client.bottom - kInset);
    text_ = text;
    const CRect changed(kInset, kInset, client.Width(), client.bottom - kInset);
    InvalidateRect(&changed, TRUE);
}

void CMyStatic::DrawItem(LPDRAWITEMSTRUCT item) {
    CDC& dc = *CDC::FromHandle(item->hDC);
    const CRect rect(item->rcItem);
    dc.Draw3dRect(&rect, kStaticFrameColour, kStaticFrameColour);
    dc.FillSolidRect(CRect(1, 1, rect.right, rect.bottom), kGroundColour);
    if (barRight_ > kInset) dc.FillSolidRect(&barRect_, kStaticBarColour);
    CFont* previous = dc.SelectObject(&CInfoMgr::Instance()->Font);
    dc.SetTextColor(kStaticTextColour);
    dc.SetBkMode(TRANSPARENT);
    CRect textRect = kTextRect;
    dc.DrawText(text_, &textRect, DT_VCENTER);
    dc.SelectObject(previous);
}
