#pragma once
// A tree of text items, each with a picture, a number of its own and, with
// TVS_CHECKBOXES, a check box. Clicks reach the parent as WM_NOTIFY:
// NM_CLICK when the left button comes up (a check box toggles after it),
// NM_DBLCLK (an item with children then toggles, unless the parent answers
// nonzero), NM_RCLICK (the selection stays), TVN_SELCHANGED for every new
// selection.
#include <unordered_map>

#include <QImage>
#include <QRect>

#include "CWnd.h"

class CImageList;
class QTreeWidget;
class QTreeWidgetItem;

class CTreeCtrl : public CWnd {
public:
    HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();
    UINT GetCount() const;

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    BOOL ItemHasChildren(HTREEITEM item) const;

    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCTSTR text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    // The item's row, or with textOnly its text, in client coordinates.
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;

    BOOL Expand(HTREEITEM item, UINT code);
    BOOL SelectItem(HTREEITEM item);
    HTREEITEM GetSelectedItem() const;
    BOOL EnsureVisible(HTREEITEM item);
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
    HTREEITEM HitTest(TVHITTESTINFO* info) const;

    BOOL GetCheck(HTREEITEM item) const;
    BOOL SetCheck(HTREEITEM item, BOOL check = TRUE);
    CImageList* SetImageList(CImageList* images, int kind);
    CImageList* GetImageList(int kind) const;

    // The layer's side: how an item is laid out and drawn.
    struct ItemParts {
        QRect checkBox;
        QRect picture;
        QRect text;
    };
    ItemParts PartsOf(QTreeWidgetItem* item) const;
    HTREEITEM HandleOf(const QTreeWidgetItem* item) const;
    // The picture drawn before the text; null for none.
    virtual const QImage* ItemPicture(HTREEITEM item) const;
    virtual COLORREF ItemTextColour(HTREEITEM item) const;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD style) override;
    void OnAttached() override;
    bool ErasesBackground() const override { return false; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    QTreeWidget* Tree() const;
    QTreeWidgetItem* ItemOf(HTREEITEM handle) const;
    HTREEITEM Register(QTreeWidgetItem* item);
    void Forget(QTreeWidgetItem* item);
    int InsertRow(QTreeWidgetItem* parent, HTREEITEM after, const QString& text) const;
    void NotifySelectionChanged(QTreeWidgetItem* now, QTreeWidgetItem* before);
    void OnLeftButtonUp(CPoint point);
    void OnLeftDoubleClick(CPoint point);
    QSize PictureSize(HTREEITEM item) const;

    std::unordered_map<std::uintptr_t, QTreeWidgetItem*> items_;
    std::uintptr_t nextHandle_ = 1;
    CImageList* images_ = nullptr;
    bool leftPressed_ = false;
    bool quietSelection_ = false;
    UINT selectionAction_ = TVC_UNKNOWN;
};
