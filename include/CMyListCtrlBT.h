#pragma once
// The visitors' list: owner-drawn rows of one height, each with a row
// bitmap before its text, which may hold two lines ("\r\n"). A row whose
// text says the visitor is in conversation shows the second bitmap, every
// other row the first. Bitmaps are numbered resources
// ("Skin\Resource\<id>.bmp", magenta transparent); a missing one leaves its
// place empty.
#include "CListCtrl.h"
#include "SkinPicture.h"

class CMyListCtrlBT : public CListCtrl {
public:
    // Rows are this high, or higher where two lines of text or a row picture
    // would not fit.
    void SetRowHeigt(int height);
    int GetRowHeigt() const { return rowHeight_; }
    void LoadBitmapW(UINT waitingId, UINT talkingId);

protected:
    void OnAttached() override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;

private:
    const SkinPicture& RowPicture(const CString& text) const;
    static int TwoLineHeight();

    int rowHeight_ = 0;
    SkinPicture waiting_;
    SkinPicture talking_;
};
