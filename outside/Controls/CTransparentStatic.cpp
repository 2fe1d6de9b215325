/*
 * Static text that draws only its text over whatever lies behind it, in the colour set by
 * SetTextColor, with word wrap and the alignment and no-prefix choice taken from its styles.
 */
#include "CTransparentStatic.h"

#include <QWidget>

#include "CPaintDC.h"

void CTransparentStatic::OnAttached() {
    CStatic::OnAttached();
    GetWidget()->setAutoFillBackground(false);
}

COLORREF CTransparentStatic::SetTextColor(COLORREF colour) {
    const COLORREF previous = textColour_;
    textColour_ = colour;
    Invalidate();
    return previous;
}

UINT CTransparentStatic::TextFormat() const {
    const DWORD alignment = GetStyle() & (SS_CENTER | SS_RIGHT);
    const UINT horizontal = alignment == SS_CENTER ? DT_CENTER : alignment == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    return horizontal | DT_WORDBREAK | ((GetStyle() & SS_NOPREFIX) ? DT_NOPREFIX : 0);
}

void CTransparentStatic::OnPaint() {
    CPaintDC dc(this);
    CString text;
    GetWindowText(text);
    CRect client;
    GetClientRect(&client);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(textColour_);
    dc.DrawText(text, &client, TextFormat());
}
