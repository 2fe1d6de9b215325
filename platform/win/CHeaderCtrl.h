#pragma once
// The column header of a list in report view (CListCtrl::GetHeaderCtrl):
// one item per column, each with its title and alignment. A class that
// handles WM_PAINT draws the whole header; otherwise it looks as Qt draws it.
#include "CWnd.h"

class CHeaderCtrl : public CWnd {
public:
    int GetItemCount() const;
    // In the header's client coordinates.
    BOOL GetItemRect(int index, LPRECT rect) const;
    // HDI_TEXT fills pszText (at most cchTextMax characters with the end),
    // HDI_FORMAT fmt, HDI_WIDTH cxy.
    BOOL GetItem(int index, HDITEM* item) const;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD style) override;
    bool ErasesBackground() const override { return false; }
};
