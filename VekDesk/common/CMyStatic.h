#pragma once
// A static that shows a filled bar with a white text on it: the countdown of
// a chat-request notification.
#include "common/OwnerDrawStatic.h"

class CMyStatic : public OwnerDrawStatic {
public:
    // The bar runs from x 2 to `right`; a right edge of 2 or less shows none.
    void SetBar(int right, const CString& text);
    int GetBarRight() const { return barRight_; }
    const CString& GetBarText() const { return text_; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    int barRight_ = -1;
    CRect barRect_;
    CString text_;
};
