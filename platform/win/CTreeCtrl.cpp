/*
 * Puts the tree control on a single-column QTreeWidget and gives each item a handle of its own.
 * Register numbers items from a counter and keeps the number both in items_ and in the item's
 * data; ItemOf and HandleOf translate between the two. The text lives in the Qt item, while
 * picture indexes, the check state and the caller's number live in further data roles. PartsOf
 * works out where the check box, picture and text sit in a row; hit testing uses it. Mouse
 * messages reach DefWindowProc, which selects, toggles checks or expands, and tells the parent
 * through WM_NOTIFY. Selection changes are reported from Qt's currentItemChanged signal.
 */
#include "CTreeCtrl.h"

#include <QFontMetrics>
#include <QHeaderView>

#include "CImageList.h"
#include "ControlFactory.h"
#include "HandleTable.h"
#include "ItemDataRole.h"
#include "NotifyMessage.h"
#include "TreeItemDelegate.h"
#include "TreeRowStyle.h"
#include "TreeWidget.h"

namespace {

// Each role holds one per-item value in column 0: the handle, the two picture indexes and the
// check state.
constexpr int kHandleRole = Qt::UserRole + 2;
constexpr int kImageRole = Qt::UserRole + 3;
constexpr int kSelectedImageRole = Qt::UserRole + 4;
constexpr int kCheckRole = Qt::UserRole + 5;
// The check box is 13 pixels square but takes 16 pixels of the row, leaving a margin before the
// picture.
constexpr int kCheckBoxSize = 13;
constexpr int kCheckBoxPlace = 16;
constexpr int kPictureGap = 2;
constexpr int kTextPadding = 2;

// Registering during static initialisation lets the control factory make this class for the
// SysTreeView32 class name.
const bool treeCtrlRegistered = ControlFactory::Register<CTreeCtrl>(L"SysTreeView32");

QTreeWidgetItem* ChildAt(QTreeWidget* tree, QTreeWidgetItem* parent, int row) {
    return parent ? parent->child(row) : tree->topLevelItem(row);
}

int ChildCount(QTreeWidget* tree, QTreeWidgetItem* parent) {
    return parent ? parent->childCount() : tree->topLevelItemCount();
}

QTreeWidgetItem* ParentOrNull(QTreeWidgetItem* item) { return item ? item->parent() : nullptr; }

int RowOf(QTreeWidget* tree, QTreeWidgetItem* item) {
    QTreeWidgetItem* parent = item->parent();
    return parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
}

// A null item gives lParam 0, as when there was no selection before.
TVITEM ItemInfo(HTREEITEM handle, QTreeWidgetItem* item) {
    TVITEM info;
    info.hItem = handle;
    info.lParam = item ? static_cast<LPARAM>(item->data(0, kItemDataRole).value<qulonglong>()) : 0;
    return info;
}

}  // namespace

// Double-click expansion is turned off because OnLeftDoubleClick does it itself, after the parent
// has had its say through NM_DBLCLK.
QWidget* CTreeCtrl::CreateWidget(QWidget* parent, DWORD style) {
    auto* tree = new TreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setFrameShape(QFrame::NoFrame);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setExpandsOnDoubleClick(false);
    tree->setUniformRowHeights(true);
    tree->setRootIsDecorated(style & TVS_LINESATROOT);
    tree->SetShowsButtons(style & TVS_HASBUTTONS);
    // The row style is parented to the tree so it is deleted with it, since QWidget::setStyle does
    // not take ownership of the style.
    auto* rows = new TreeRowStyle;
    rows->setParent(tree);
    tree->setStyle(rows);
    return tree;
}

void CTreeCtrl::OnAttached() {
    QTreeWidget* tree = Tree();
    // The property marks a tree already wired. Attaching again, as SubclassWindow does for a new
    // object over the same widget, therefore adds no second delegate or connection.
    if (!tree || tree->property("vek_tree_wired").toBool()) return;
    tree->setProperty("vek_tree_wired", true);
    // The lambda keeps the handle, not this, and looks the window up at each signal. After
    // subclassing it reaches the current object, and after destruction it does nothing.
    const HWND self = m_hWnd;
    tree->setItemDelegate(new TreeItemDelegate(self, tree));
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                     [self](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                         if (CTreeCtrl* window = HandleTable::FindAs<CTreeCtrl>(self))
                             window->NotifySelectionChanged(now, before);
                     });
}

QTreeWidget* CTreeCtrl::Tree() const { return qobject_cast<QTreeWidget*>(GetWidget()); }

QTreeWidgetItem* CTreeCtrl::ItemOf(HTREEITEM handle) const {
    const auto it = items_.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == items_.end() ? nullptr : it->second;
}

HTREEITEM CTreeCtrl::HandleOf(const QTreeWidgetItem* item) const {
    return item ? reinterpret_cast<HTREEITEM>(item->data(0, kHandleRole).value<qulonglong>()) : nullptr;
}

// Handles start at 1 and only grow, so 0 stays free for null and no handle is handed out twice.
HTREEITEM CTreeCtrl::Register(QTreeWidgetItem* item) {
    const std::uintptr_t handle = nextHandle_++;
    items_[handle] = item;
    item->setData(0, kHandleRole, QVariant::fromValue<qulonglong>(handle));
    return reinterpret_cast<HTREEITEM>(handle);
}

// Children are forgotten first, recursively, because deleting the Qt item deletes its whole
// subtree and their handles must leave items_ as well.
void CTreeCtrl::Forget(QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i) Forget(item->child(i));
    items_.erase(reinterpret_cast<std::uintptr_t>(HandleOf(item)));
}

int CTreeCtrl::InsertRow(QTreeWidgetItem* parent, HTREEITEM after, const QString& text) const {
    QTreeWidget* tree = Tree();
    const int count = ChildCount(tree, parent);
    // Works out the row under parent for the insert-after handle. Example: TVI_SORT with children
    // "apple" and "Cherry" and the text "banana" stops at row 1, because the comparison ignores
    // case; equal texts go after those already there. TVI_LAST, and any handle that is not a child
    // of parent, appends at count.
    if (after == TVI_FIRST) return 0;
    if (after == TVI_SORT) {
        int row = 0;
        while (row < count && ChildAt(tree, parent, row)->text(0).compare(text, Qt::CaseInsensitive) <= 0) ++row;
        return row;
    }
    QTreeWidgetItem* sibling = ItemOf(after);
    if (!sibling || sibling->parent() != parent) return count;
    return RowOf(tree, sibling) + 1;
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after) {
    return InsertItem(text, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after) {
    QTreeWidget* tree = Tree();
    // A null parent counts as TVI_ROOT. A parent handle that is not known makes the insert fail
    // with null rather than putting the item at the top level.
    QTreeWidgetItem* parentItem = parent == TVI_ROOT || !parent ? nullptr : ItemOf(parent);
    if (!tree || (parent && parent != TVI_ROOT && !parentItem)) return nullptr;
    const QString label = QString::fromWCharArray(text ? text : L"");
    // The row is worked out before the item exists, so TVI_SORT compares only against the siblings
    // already there.
    const int row = InsertRow(parentItem, after, label);
    auto* item = new QTreeWidgetItem(QStringList(label));
    item->setData(0, kImageRole, image);
    item->setData(0, kSelectedImageRole, selectedImage);
    if (parentItem) parentItem->insertChild(row, item);
    else tree->insertTopLevelItem(row, item);
    return Register(item);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM handle) {
    // TVI_ROOT deletes every item.
    if (handle == TVI_ROOT) return DeleteAllItems();
    QTreeWidgetItem* item = ItemOf(handle);
    if (!item) return FALSE;
    // Handles are removed before the delete, so items_ holds no pointer to a destroyed item.
    Forget(item);
    delete item;
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
    QTreeWidget* tree = Tree();
    if (!tree) return FALSE;
    // Any selection change caused by clear() is kept from the parent by quietSelection_.
    quietSelection_ = true;
    tree->clear();
    quietSelection_ = false;
    items_.clear();
    return TRUE;
}

// Counts every item at every depth, taken from items_.
UINT CTreeCtrl::GetCount() const { return static_cast<UINT>(items_.size()); }

HTREEITEM CTreeCtrl::GetRootItem() const {
    QTreeWidget* tree = Tree();
    return tree ? HandleOf(tree->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM handle) const {
    QTreeWidget* tree = Tree();
    if (!tree) return nullptr;
    // TVI_ROOT or null asks for the first top-level item.
    if (handle == TVI_ROOT || !handle) return GetRootItem();
    QTreeWidgetItem* item = ItemOf(handle);
    return item ? HandleOf(item->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM handle) const {
    QTreeWidgetItem* item = ItemOf(handle);
    if (!item) return nullptr;
    QTreeWidget* tree = Tree();
    // Past the last sibling, ChildAt returns null and so does HandleOf. GetPrevSiblingItem gets
    // the same from row -1.
    return HandleOf(ChildAt(tree, item->parent(), RowOf(tree, item) + 1));
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM handle) const {
    QTreeWidgetItem* item = ItemOf(handle);
    if (!item) return nullptr;
    QTreeWidget* tree = Tree();
    return HandleOf(ChildAt(tree, item->parent(), RowOf(tree, item) - 1));
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM handle) const { return HandleOf(ParentOrNull(ItemOf(handle))); }

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM handle) const {
    QTreeWidgetItem* item = ItemOf(handle);
    return item && item->childCount() > 0;
}

CString CTreeCtrl::GetItemText(HTREEITEM handle) const {
    QTreeWidgetItem* item = ItemOf(handle);
    return item ? CString(item->text(0).toStdWString()) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM handle, LPCTSTR text) {
    QTreeWidgetItem* item = ItemOf(handle);
    if (!item) return FALSE;
    item->setText(0, QString::fromWCharArray(text ? text : L""));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM handle) const {
    QTreeWidgetItem* item = ItemOf(handle);
    return item ? static_cast<DWORD_PTR>(item->data(0, kItemDataRole).value<qulonglong>()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM handle, DWORD_PTR data) {
    QTreeWidgetItem* item = ItemOf(handle);
    if (!item) return FALSE;
    item->setData(0, kItemDataRole, QVariant::fromValue<qulonglong>(data));
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM handle, int& image, int& selectedImage) const {
    QTreeWidgetItem* item = ItemOf(handle);
    if (!item) return FALSE;
    image = item->data(0, kImageRole).toInt();
    selectedImage = item->data(0, kSelectedImageRole).toInt();
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM handle, int image, int selectedImage) {
    QTreeWidgetItem* item = ItemOf(handle);
    if (!item) return FALSE;
    item->setData(0, kImageRole, image);
    item->setData(0, kSelectedImageRole, selectedImage);
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM handle, UINT mask) const {
    QTreeWidgetItem* item = ItemOf(handle);
    if (!item) return 0;
    // Only TVIS_SELECTED and TVIS_EXPANDED are known; any other mask bit reads 0.
    const UINT state = (item->isSelected() ? TVIS_SELECTED : 0) | (item->isExpanded() ? TVIS_EXPANDED : 0);
    return state & mask;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM handle, LPRECT rect, BOOL textOnly) const {
    QTreeWidgetItem* item = ItemOf(handle);
    QTreeWidget* tree = Tree();
    if (!item || !rect || !tree) return FALSE;
    // An item inside a collapsed branch has an empty rect, so the call fails.
    QRect shown = tree->visualItemRect(item);
    if (shown.isEmpty()) return FALSE;
    // Without textOnly the rect spans the viewport's whole width. Qt's right and bottom edges are
    // inclusive, so 1 is added to each. Example: a row at top 40 with height 20 gives top 40 and
    // bottom 60.
    if (textOnly) shown = PartsOf(item).text;
    else shown = QRect(0, shown.top(), tree->viewport()->width(), shown.height());
    *rect = CRect(shown.left(), shown.top(), shown.right() + 1, shown.bottom() + 1);
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM handle, UINT code) {
    QTreeWidgetItem* item = ItemOf(handle);
    if (!item) return FALSE;
    // Any code other than TVE_TOGGLE or TVE_EXPAND collapses the item.
    const bool expand = code == TVE_TOGGLE ? !item->isExpanded() : code == TVE_EXPAND;
    item->setExpanded(expand);
    return TRUE;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM handle) {
    QTreeWidget* tree = Tree();
    QTreeWidgetItem* item = ItemOf(handle);
    // A null handle clears the selection; a non-null handle that is not known fails.
    if (!tree || (handle && !item)) return FALSE;
    if (!item) tree->clearSelection();
    // setCurrentItem fires currentItemChanged, which reports TVN_SELCHANGED with whatever
    // selectionAction_ holds at that moment.
    tree->setCurrentItem(item);
    return TRUE;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
    QTreeWidget* tree = Tree();
    // value(0) gives null when nothing is selected, and HandleOf then gives a null handle.
    return tree ? HandleOf(tree->selectedItems().value(0)) : nullptr;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM handle) {
    QTreeWidgetItem* item = ItemOf(handle);
    if (!item) return FALSE;
    Tree()->scrollToItem(item);
    return TRUE;
}

// Lays out a row from its left edge to the right, centring the check box and the picture
// vertically. Example: a row at left 20, top 40, height 20, with check boxes and a 16x16 picture,
// puts the check box at 21,44 (13x13) and the picture at 36,42. The text starts at 54, with a
// width equal to its advance plus 4.
CTreeCtrl::ItemParts CTreeCtrl::PartsOf(QTreeWidgetItem* item) const {
    ItemParts parts;
    QTreeWidget* tree = Tree();
    const QRect row = tree ? tree->visualItemRect(item) : QRect();
    // A row that is not shown gives three empty rects, so a hit test finds none of the parts.
    if (row.isEmpty()) return parts;
    const int middle = row.top() + row.height() / 2;
    int x = row.left();
    if (GetStyle() & TVS_CHECKBOXES) {
        parts.checkBox = QRect(x + 1, middle - kCheckBoxSize / 2, kCheckBoxSize, kCheckBoxSize);
        x += kCheckBoxPlace;
    }
    // The picture follows the selection, so the text moves when the selected picture has a
    // different size.
    const QSize picture = PictureSize(HandleOf(item));
    if (!picture.isEmpty()) {
        parts.picture = QRect(QPoint(x, middle - picture.height() / 2), picture);
        x += picture.width() + kPictureGap;
    }
    const int textWidth = QFontMetrics(tree->font()).horizontalAdvance(item->text(0)) + 2 * kTextPadding;
    parts.text = QRect(x, row.top(), textWidth, row.height());
    return parts;
}

QSize CTreeCtrl::PictureSize(HTREEITEM item) const {
    const QImage* picture = ItemPicture(item);
    return picture ? picture->size() : QSize();
}

const QImage* CTreeCtrl::ItemPicture(HTREEITEM handle) const {
    QTreeWidgetItem* item = ItemOf(handle);
    if (!images_ || !item) return nullptr;
    // Takes the selected-image index while the item is selected.
    const int role = item->isSelected() ? kSelectedImageRole : kImageRole;
    return images_->Image(item->data(0, role).toInt());
}

// Black unless a derived class answers otherwise.
COLORREF CTreeCtrl::ItemTextColour(HTREEITEM) const { return RGB(0, 0, 0); }

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
    TVHITTESTINFO info;
    info.pt = point;
    const HTREEITEM item = HitTest(&info);
    if (flags) *flags = info.flags;
    return item;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const {
    QTreeWidget* tree = Tree();
    if (!info || !tree) return nullptr;
    const QPoint point(info->pt.x, info->pt.y);
    QTreeWidgetItem* item = tree->itemAt(point);
    info->hItem = HandleOf(item);
    if (!item) {
        info->flags = TVHT_NOWHERE;
        return nullptr;
    }
    const ItemParts parts = PartsOf(item);
    // Parts are tried in the order check box, picture, text. A point left of the text that hits
    // neither of the others counts as indent; anything to the right counts as TVHT_ONITEMRIGHT.
    if (parts.checkBox.contains(point)) info->flags = TVHT_ONITEMSTATEICON;
    else if (parts.picture.contains(point)) info->flags = TVHT_ONITEMICON;
    else if (parts.text.contains(point)) info->flags = TVHT_ONITEMLABEL;
    else if (point.x() < parts.text.left()) info->flags = TVHT_ONITEMINDENT;
    else info->flags = TVHT_ONITEMRIGHT;
    return info->hItem;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM handle) const {
    QTreeWidgetItem* item = ItemOf(handle);
    return item && item->data(0, kCheckRole).toBool();
}

BOOL CTreeCtrl::SetCheck(HTREEITEM handle, BOOL check) {
    QTreeWidgetItem* item = ItemOf(handle);
    if (!item) return FALSE;
    item->setData(0, kCheckRole, check != FALSE);
    return TRUE;
}

// The kind argument is ignored, so one list serves every kind. The viewport is repainted so the
// new pictures appear.
CImageList* CTreeCtrl::SetImageList(CImageList* images, int) {
    CImageList* before = images_;
    images_ = images;
    if (QTreeWidget* tree = Tree()) tree->viewport()->update();
    return before;
}

CImageList* CTreeCtrl::GetImageList(int) const { return images_; }

void CTreeCtrl::NotifySelectionChanged(QTreeWidgetItem* now, QTreeWidgetItem* before) {
    // Set only while DeleteAllItems clears the tree.
    if (quietSelection_) return;
    NMTREEVIEW change;
    // selectionAction_ is TVC_BYMOUSE only while WM_LBUTTONDOWN selects; a selection made by a
    // call reports TVC_UNKNOWN.
    change.action = selectionAction_;
    change.itemOld = ItemInfo(HandleOf(before), before);
    change.itemNew = ItemInfo(HandleOf(now), now);
    SendNotify(*this, change.hdr, TVN_SELCHANGED);
}

LRESULT CTreeCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const CPoint point(lParam);
    const HWND self = m_hWnd;
    switch (message) {
        case WM_LBUTTONDOWN: {
            // leftPressed_ pairs the release with a press seen here, so a release without such a
            // press sends no NM_CLICK.
            leftPressed_ = true;
            selectionAction_ = TVC_BYMOUSE;
            // The press selects the item under the pointer; a press on empty space leaves the
            // selection as it is.
            if (const HTREEITEM item = HitTest(point)) SelectItem(item);
            selectionAction_ = TVC_UNKNOWN;
            break;
        }
        case WM_LBUTTONUP:
            if (leftPressed_) OnLeftButtonUp(point);
            leftPressed_ = false;
            break;
        case WM_LBUTTONDBLCLK: OnLeftDoubleClick(point); break;
        // A right-button release only notifies the parent and returns here without reaching
        // CWnd::DefWindowProc.
        case WM_RBUTTONUP: {
            NMHDR header;
            SendNotify(*this, header, NM_RCLICK);
            return 0;
        }
        default: break;
    }
    // The parent may have destroyed this control while it was told.
    return HandleTable::IsLive(self) ? CWnd::DefWindowProc(message, wParam, lParam) : 0;
}

void CTreeCtrl::OnLeftButtonUp(CPoint point) {
    const HWND self = m_hWnd;
    NMHDR header;
    // A non-zero answer to NM_CLICK, or the parent destroying the control while answering, ends
    // here before any check box toggles.
    if (SendNotify(*this, header, NM_CLICK) || !HandleTable::IsLive(self)) return;
    UINT flags = 0;
    const HTREEITEM item = HitTest(point, &flags);
    // Only a release over the check box toggles it; the viewport is then repainted so the new
    // check shows.
    if (item && flags == TVHT_ONITEMSTATEICON) {
        SetCheck(item, !GetCheck(item));
        Tree()->viewport()->update();
    }
}

void CTreeCtrl::OnLeftDoubleClick(CPoint point) {
    const HWND self = m_hWnd;
    NMHDR header;
    if (SendNotify(*this, header, NM_DBLCLK) || !HandleTable::IsLive(self)) return;
    // Only an item with children toggles; a double-click on a leaf only notifies the parent.
    if (const HTREEITEM item = HitTest(point); item && ItemHasChildren(item)) Expand(item, TVE_TOGGLE);
}
