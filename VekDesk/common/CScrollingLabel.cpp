/*
 * Scrolls the label's text: a timer started on attachment calls ScrollStep every SCROLL_MS, which
 * moves offset_ on by one pixel only while the text, measured in the shared font, is wider than
 * the client area. DrawItem then draws the text shifted left by offset_, with a second copy
 * following it so the line wraps round. The colour, background and cursor setters only change
 * state that the next paint or WM_SETCURSOR reads.
 */
#include "common/CScrollingLabel.h"

#include "CClientDC.h"
#include "CDC.h"
#include "CInfoMgr.h"

// Returns the colour in use before. Nothing is invalidated here, so the new colour shows at the
// next paint.
COLORREF CScrollingLabel::SetTextColor(COLORREF colour) {
    const COLORREF previous = textColour_;
    textColour_ = colour;
    return previous;
}

void CScrollingLabel::SetText(const wchar_t* text) {
    ShowWindow(SW_HIDE);
    SetWindowText(text);
    ShowWindow(SW_SHOW);
}

void CScrollingLabel::SetToolTipText(const CString& text) {
    tip_.UpdateTipText(text, this);
}

// Deletes any picture held before, then takes over the new handle. With a null handle there is no
// background, and DrawItem skips it.
void CScrollingLabel::SetBackground(HBITMAP background) {
    background_.DeleteObject();
    background_.Attach(background);
    Invalidate();
}

// The timer can only be set once the window exists, so ScrollStep never runs before attachment.
void CScrollingLabel::OnAttached() {
    OwnerDrawStatic::OnAttached();
    SetTimer(TIMER_SCROLL, SCROLL_MS);
}

LRESULT CScrollingLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Erasing is left to DrawItem's off-screen copy, which covers the whole item.
    case WM_ERASEBKGND: return 1;
    case WM_SETCURSOR:
        // With no cursor set, the message goes on to the base class.
        if (!cursor_) break;
        ::SetCursor(cursor_);
        return 0;
    case WM_TIMER:
        if (wParam == TIMER_SCROLL) ScrollStep();
        break;
    default: break;
    }
    return OwnerDrawStatic::WindowProc(message, wParam, lParam);
}

void CScrollingLabel::ScrollStep() {
    CClientDC dc(this);
    const int textWidth = TextExtent(dc).cx;
    CRect client;
    GetClientRect(&client);
    // Text that fits is not moved and needs no repaint; its offset is set back to 0.
    if (textWidth <= client.Width()) {
        offset_ = 0;
        return;
    }
    Invalidate(TRUE);
    // The offset wraps after the full text width. For a 200 px text in a 150 px label it runs 1 to
    // 200, then goes back to 0.
    if (++offset_ > textWidth) offset_ = 0;
}

CString CScrollingLabel::Text() const {
    CString text;
    GetWindowText(text);
    return text;
}

CSize CScrollingLabel::TextExtent(CDC& dc) const {
    // The previous font is put back, so the caller's DC is left unchanged.
    CFont* previous = dc.SelectObject(&CInfoMgr::Instance()->Font);
    const CSize extent = dc.GetTextExtent(Text());
    dc.SelectObject(previous);
    return extent;
}

// Drawn off screen first, so the moving text never flickers.
void CScrollingLabel::DrawItem(LPDRAWITEMSTRUCT item) {
    CDC& target = *CDC::FromHandle(item->hDC);
    const CRect rect(item->rcItem);
    CDC memory;
    memory.CreateCompatibleDC(&target);
    CBitmap canvas;
    canvas.CreateCompatibleBitmap(&target, rect.Width(), rect.Height());
    // The canvas starts transparent, so where there is no background picture and no text, the
    // parent shows through.
    canvas.Image()->fill(Qt::transparent);
    CBitmap* previousBitmap = memory.SelectObject(&canvas);
    if (background_.GetSafeHandle()) memory.DrawBitmap(background_, 0, 0);
    memory.SelectObject(&CInfoMgr::Instance()->Font);
    memory.SetTextColor(textColour_);
    memory.SetBkMode(TRANSPARENT);
    const CString text = Text();
    const CSize extent = memory.GetTextExtent(text);
    const int top = (rect.Height() - extent.cy) / 2;
    if (extent.cx <= rect.Width()) {
        memory.TextOut(0, top, text);
    } else {
        memory.TextOut(-offset_, top, text);
        // For a 100 px label, a 200 px text and offset 150: the first copy ends at x 50, and the
        // follower starts at 200 − 150 + 1 = 51. The follower is drawn because 51 < 100.
        const int follower = extent.cx - offset_ + 1;
        if (follower < rect.Width()) memory.TextOut(follower, top, text);
    }
    target.BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, 0, 0, SRCCOPY);
    // The old bitmap is selected back before the canvas goes out of scope.
    memory.SelectObject(previousBitmap);
}
