#pragma once
// A list in report view: rows of text in columns, each row with a number of
// its own. The parent gets WM_NOTIFY: NM_CLICK, NM_RCLICK (NMITEMACTIVATE,
// the row under the mouse or -1) when a button comes up, NM_DBLCLK and
// NM_RDBLCLK, and LVN_ITEMCHANGED (NMLISTVIEW) for each row whose selection
// changes. With LVS_OWNERDRAWFIXED the rows are the class's to draw
// (DrawItem) and to measure (MeasureItem, asked again on
// WM_WINDOWPOSCHANGED).
#include <memory>

#include "CHeaderCtrl.h"
#include "CWnd.h"

class CImageList;
class QTreeWidget;
class QTreeWidgetItem;

class CListCtrl : public CWnd {
public:
    int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column);
    int GetColumnCount() const;
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);

    int InsertItem(int index, LPCTSTR text);
    int InsertItem(int index, LPCTSTR text, int image);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    CString GetItemText(int index, int column) const;
    BOOL SetItemText(int index, int column, LPCTSTR text);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemData(int index, DWORD_PTR data);

    int GetNextItem(int start, UINT flags) const;
    int GetSelectionMark() const { return selectionMark_; }
    int SetSelectionMark(int index);
    UINT GetSelectedCount() const;
    UINT GetItemState(int index, UINT mask) const;
    BOOL SetItemState(int index, UINT state, UINT mask);
    BOOL GetItemRect(int index, LPRECT rect, UINT part) const;
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    // The row and column under info->pt (client coordinates, as HitTest);
    // -1 for either outside the rows or the columns.
    int SubItemHitTest(LVHITTESTINFO* info) const;
    BOOL EnsureVisible(int index, BOOL partialOk);

    // With LVS_EX_CHECKBOXES every row has a check box before its first
    // column, which a click toggles after NM_CLICK.
    DWORD SetExtendedStyle(DWORD style);
    DWORD GetExtendedStyle() const { return extendedStyle_; }
    BOOL GetCheck(int index) const;
    BOOL SetCheck(int index, BOOL check = TRUE);
    CImageList* SetImageList(CImageList* images, int kind);
    // The column header, made on first use; a class that subclasses it draws it.
    CHeaderCtrl* GetHeaderCtrl();

    // Owner-drawn rows.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item);
    // The layer's side: where rows keep their picture index; the row height
    // that MeasureItem gave, 0 for the default.
    static constexpr int IMAGE_ROLE = Qt::UserRole + 2;
    int MeasuredRowHeight() const { return rowHeight_; }
    const CImageList* Images() const { return images_; }

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD style) override;
    void OnAttached() override;
    bool ErasesBackground() const override { return false; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    QTreeWidget* List() const;
    QTreeWidgetItem* Row(int index) const;
    void Measure();
    void ShowCheckBox(QTreeWidgetItem* item) const;
    void NotifySelection(int index, bool selected);
    void NotifyMouse(UINT code, CPoint point);
    CPoint ClientPoint(CPoint viewportPoint) const;
    // Puts a header window in place of the list's own, with the same columns.
    void MakeHeader();

    int columns_ = 0;
    DWORD extendedStyle_ = 0;
    CImageList* images_ = nullptr;
    int selectionMark_ = -1;
    int rowHeight_ = 0;
    bool quietSelection_ = false;
    bool leftPressed_ = false;
    bool rightPressed_ = false;
    std::unique_ptr<CHeaderCtrl> madeHeader_;
    HWND headerHandle_ = nullptr;
};
