#pragma once
// A one-line label whose text scrolls from right to left, wrapping round,
// while it is wider than the label: the newest bulletin, the notice line.
#include "CBitmap.h"
#include "common/OwnerDrawStatic.h"
#include "CToolTipCtrl.h"

class CScrollingLabel : public OwnerDrawStatic {
public:
    static constexpr UINT_PTR TIMER_SCROLL = 1;
    static constexpr UINT SCROLL_MS = 300;

    COLORREF SetTextColor(COLORREF colour);
    virtual void SetText(const wchar_t* text);
    void SetToolTipText(const CString& text);
    // Drawn under the text; the label owns it from now on. Without one the
    // parent shows through.
    void SetBackground(HBITMAP background);
    // Shown while the pointer is over the label.
    void SetCursor(HCURSOR cursor) { cursor_ = cursor; }
    // How far the text has scrolled, in pixels.
    int GetOffset() const { return offset_; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void OnAttached() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ScrollStep();
    CString Text() const;
    // Measured in the font the label draws with.
    CSize TextExtent(CDC& dc) const;

    CBitmap background_;
    CToolTipCtrl tip_;
    int offset_ = 0;
    HCURSOR cursor_ = nullptr;
    COLORREF textColour_ = RGB(0, 0, 0);
};
