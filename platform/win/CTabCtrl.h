#pragma once
// A tab control over QTabBar. A click on another tab asks the parent with
// TCN_SELCHANGING (WM_NOTIFY; a non-zero answer keeps the selection), then
// selects it and tells TCN_SELCHANGE. Selecting by call tells nobody. With
// TCS_BOTTOM the row of tabs is placed, hit and reported along the bottom
// edge; a window that paints itself draws it there.
#include "CSize.h"
#include "CWnd.h"

class TabBarWidget;

class CTabCtrl : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Answers the new tab's index, or -1.
    LONG InsertItem(int index, LPCTSTR text);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    // Renews the text of a tab (TCIF_TEXT).
    BOOL SetItem(int index, TCITEM* item);
    int GetItemCount() const;
    int GetCurSel() const;
    // Answers the previously selected tab, or -1.
    int SetCurSel(int index);
    BOOL GetItemRect(int index, LPRECT rect) const;
    // Every tab gets this size; answers the previous one.
    CSize SetItemSize(CSize size);
    // No tab is narrower than `width`; answers the former least width.
    int SetMinTabWidth(int width);
    // The tab under a client point, or -1.
    int HitTest(CPoint point) const;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD style) override;
    bool ErasesBackground() const override { return false; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    TabBarWidget* Bar() const;
    // Qt lays the tabs out along the top; this moves them to the control's row.
    int RowOffset() const;
    void SelectByClick(int index);
};
