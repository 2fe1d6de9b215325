#include "CDefaultButton.h"

#include "CPaintDC.h"

void CDefaultButton::SetSkin(const CString& name, int mode, int textOffset) {
    skin_.LoadSkin(name);
    mode_ = mode;
    textOffset_ = textOffset;
    Invalidate();
}

void CDefaultButton::SetToolTipText(const CString& text) {
    tip_.UpdateTipText(text, this);
}

COLORREF CDefaultButton::SetTextColor(COLORREF colour) {
    const COLORREF previous = textColour_;
    textColour_ = colour;
    Invalidate();
    return previous;
}

void CDefaultButton::SetEndEllipsis(bool ellipsis) {
    endEllipsis_ = ellipsis;
    Invalidate();
}

SkinStrip::Frame CDefaultButton::CurrentFrame() const {
    if (!IsWindowEnabled()) return SkinStrip::DISABLED;
    if (pressing_ || GetCheck() == BST_CHECKED) return SkinStrip::PRESSED;
    return IsHovering() ? SkinStrip::HOVER : SkinStrip::NORMAL;
}

void CDefaultButton::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (mode_ == 0)
        DrawFace(dc, client);
    else
        DrawIconAndText(dc, client);
}

void CDefaultButton::DrawFace(CDC& dc, const CRect& client) const {
    skin_.DrawNinePart(dc, client, skin_.FrameSource(CurrentFrame()), SkinStrip::EDGES);
    DrawCaption(dc, client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CDefaultButton::DrawIconAndText(CDC& dc, const CRect& client) const {
    const CRect source = skin_.FrameSource(CurrentFrame());
    const int top = (client.Height() - source.Height()) / 2;
    skin_.DrawNinePart(dc, CRect(CPoint(0, top), source.Size()), source, SkinStrip::EDGES);
    DrawCaption(dc, CRect(textOffset_, 0, client.right, client.bottom), DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void CDefaultButton::DrawCaption(CDC& dc, CRect area, UINT format) const {
    CString text;
    GetWindowText(text);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(IsWindowEnabled() ? textColour_ : SkinStrip::DISABLED_TEXT);
    dc.DrawText(text, &area, endEllipsis_ ? format | DT_END_ELLIPSIS : format);
}

void CDefaultButton::SetPressing(bool pressing) {
    if (pressing_ == pressing) return;
    pressing_ = pressing;
    Invalidate();
}

// The whole control answers the mouse, whatever part of it the platform's
// own button would take as its face.
void CDefaultButton::OnLButtonDown(UINT, CPoint) { SetPressing(true); }

void CDefaultButton::OnLButtonDblClk(UINT, CPoint) { SetPressing(true); }

void CDefaultButton::OnLButtonUp(UINT, CPoint point) {
    const bool wasPressing = pressing_;
    SetPressing(false);
    CRect client;
    GetClientRect(&client);
    if (wasPressing && client.PtInRect(point)) Click();
}

BOOL CDefaultButton::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
    if (!cursor_) return HoverTracking::OnSetCursor(window, hitTest, message);
    ::SetCursor(cursor_);
    return TRUE;
}
