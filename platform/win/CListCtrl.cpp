/*
 * Runs a report-view list control on a QTreeWidget whose flat top-level rows are the items, and
 * keeps its own column count, selection mark, extended style and pressed-button flags beside the
 * widget. CreateWidget builds the tree. OnAttached then measures owner-drawn rows and, once per
 * widget, installs the row delegate and a selection hook that turns Qt selection changes into
 * LVN_ITEMCHANGED through NotifySelection. Item and column calls reach the widget through List and
 * Row, and each fails when there is no widget or row. Mouse messages arrive in DefWindowProc,
 * which moves the selection mark on a press and sends click notifications on a release or double
 * click.
 */
#include "CListCtrl.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <vector>

#include "CImageList.h"
#include "ControlFactory.h"
#include "HandleTable.h"
#include "ItemDataRole.h"
#include "ListRowDelegate.h"
#include "NotifyMessage.h"
#include "WndWidget.h"

namespace {

// InsertColumn uses this width when the caller passes a negative width, as the default argument of
// -1 does.
constexpr int kDefaultColumnWidth = 100;

// Runs during static initialization, so the factory knows CListCtrl under the class name
// SysListView32 before any window is created; the bool only exists to hold the result.
const bool listCtrlRegistered = ControlFactory::Register<CListCtrl>(L"SysListView32");

// Centre is tested before right, so a format with both bits is centred; a format with neither bit
// is left-aligned.
Qt::Alignment AlignmentOf(int format) {
    if (format & LVCFMT_CENTER) return Qt::AlignHCenter | Qt::AlignVCenter;
    if (format & LVCFMT_RIGHT) return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

// With no root decoration and no indentation the tree draws as a flat table. Rows are selected
// whole, and editing is off, so text changes only through SetItemText.
QWidget* CListCtrl::CreateWidget(QWidget* parent, DWORD style) {
    auto* list = new WndScrollWidget<QTreeWidget>(parent);
    list->setFrameShape(QFrame::NoFrame);
    list->setRootIsDecorated(false);
    list->setIndentation(0);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(style & LVS_SINGLESEL ? QAbstractItemView::SingleSelection
                                                 : QAbstractItemView::ExtendedSelection);
    list->setHeaderHidden(style & LVS_NOCOLUMNHEADER);
    if (style & LVS_NOSCROLL) {
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Without this the last section would stretch and ignore the width given to InsertColumn or
    // SetColumnWidth.
    list->header()->setStretchLastSection(false);
    // One empty label gives the tree a single column while columns_ is still 0. The first
    // InsertColumn fills that column instead of adding one, and every row always has a column 0
    // for its text, image and check state.
    list->setHeaderLabels(QStringList(QString()));
    return list;
}

void CListCtrl::OnAttached() {
    QTreeWidget* list = List();
    if (!list) return;
    Measure();
    // OnAttached can run more than once for the same widget. Measure runs every time, but the
    // property makes sure the delegate and the connection below are installed only once.
    if (list->property("vek_list_view_wired").toBool()) return;
    list->setProperty("vek_list_view_wired", true);
    // The lambda captures the handle and not this, and looks the window up on every signal, so a
    // control that has been destroyed gets no calls.
    const HWND self = m_hWnd;
    list->setItemDelegate(new ListRowDelegate(self, list));
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list,
                     [self](const QItemSelection& selected, const QItemSelection& deselected) {
                         CListCtrl* window = HandleTable::FindAs<CListCtrl>(self);
                         // Only column-0 indexes are reported, so a row selected across three
                         // columns still yields exactly one notification.
                         for (const QModelIndex& index : deselected.indexes())
                             if (window && index.column() == 0) window->NotifySelection(index.row(), false);
                         // The window is looked up again before each row, because a handler for an
                         // earlier notification may have destroyed the control.
                         for (const QModelIndex& index : selected.indexes())
                             if ((window = HandleTable::FindAs<CListCtrl>(self)) && index.column() == 0)
                                 window->NotifySelection(index.row(), true);
                     });
}

// qobject_cast returns null when there is no widget yet; every caller treats that as failure.
QTreeWidget* CListCtrl::List() const { return qobject_cast<QTreeWidget*>(GetWidget()); }

QTreeWidgetItem* CListCtrl::Row(int index) const {
    QTreeWidget* list = List();
    // topLevelItem returns null for an index out of range, negative ones included, which gives
    // every row-based call its bounds check.
    return list ? list->topLevelItem(index) : nullptr;
}

// The position is clamped to the current count, so InsertColumn(7, ...) with 2 columns returns 2.
// With no columns yet, InsertColumn(5, ...) adds no model column, fills column 0 and returns 0.
// The subItem argument is ignored.
int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width, int) {
    QTreeWidget* list = List();
    if (!list || column < 0) return -1;
    const int at = std::min(column, columns_);
    if (columns_ > 0) list->model()->insertColumn(at);
    ++columns_;
    QTreeWidgetItem* header = list->headerItem();
    header->setText(at, QString::fromWCharArray(heading ? heading : L""));
    header->setTextAlignment(at, AlignmentOf(format));
    list->setColumnWidth(at, width >= 0 ? width : kDefaultColumnWidth);
    return at;
}

BOOL CListCtrl::DeleteColumn(int column) {
    QTreeWidget* list = List();
    if (!list || column < 0 || column >= columns_) return FALSE;
    // The last remaining column stays in the model so rows keep column 0; only the count drops,
    // and the old header text stays in that column.
    if (columns_ > 1) list->model()->removeColumn(column);
    --columns_;
    return TRUE;
}

int CListCtrl::GetColumnCount() const { return columns_; }

int CListCtrl::GetColumnWidth(int column) const {
    QTreeWidget* list = List();
    return list && column >= 0 && column < columns_ ? list->columnWidth(column) : 0;
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
    QTreeWidget* list = List();
    if (!list || column < 0 || column >= columns_) return FALSE;
    list->setColumnWidth(column, width);
    return TRUE;
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() {
    // The header is made lazily, and made again if its window is no longer live.
    if (!HandleTable::IsLive(headerHandle_)) MakeHeader();
    return dynamic_cast<CHeaderCtrl*>(FromHandle(headerHandle_));
}

// The new header view arrives with its own sections, so the widths and the hidden state are saved
// before setHeader and put back afterwards. madeHeader_ owns the header window and is a child of
// this control.
void CListCtrl::MakeHeader() {
    QTreeWidget* list = List();
    if (!list) return;
    madeHeader_ = std::make_unique<CHeaderCtrl>();
    if (!madeHeader_->Create(nullptr, nullptr, WS_CHILD, CRect(), this, 0)) return;
    std::vector<int> widths;
    for (int column = 0; column < columns_; ++column) widths.push_back(list->columnWidth(column));
    const bool hidden = list->isHeaderHidden();
    list->setHeader(static_cast<QHeaderView*>(madeHeader_->GetWidget()));
    list->setHeaderHidden(hidden);
    for (int column = 0; column < columns_; ++column) list->setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
    headerHandle_ = madeHeader_->m_hWnd;
}

int CListCtrl::InsertItem(int index, LPCTSTR text) { return InsertItem(index, text, 0); }

int CListCtrl::InsertItem(int index, LPCTSTR text, int image) {
    QTreeWidget* list = List();
    if (!list || index < 0) return -1;
    // An index past the end appends: InsertItem(9, ...) on 4 rows returns 4. A negative index
    // fails.
    const int row = std::min(index, list->topLevelItemCount());
    auto* item = new QTreeWidgetItem(QStringList(QString::fromWCharArray(text ? text : L"")));
    item->setData(0, IMAGE_ROLE, image);
    ShowCheckBox(item);
    // quietSelection_ keeps Qt's selection updates during the insert from reaching the parent as
    // LVN_ITEMCHANGED.
    quietSelection_ = true;
    list->insertTopLevelItem(row, item);
    quietSelection_ = false;
    // The mark follows its row. With the mark at 3, inserting at 2 moves the mark to 4.
    if (selectionMark_ >= row) ++selectionMark_;
    return row;
}

BOOL CListCtrl::DeleteItem(int index) {
    QTreeWidgetItem* item = Row(index);
    if (!item) return FALSE;
    quietSelection_ = true;
    delete item;
    quietSelection_ = false;
    // Deleting the marked row clears the mark, and rows below move up. With the mark at 5,
    // deleting row 2 leaves the mark at 4.
    if (selectionMark_ == index) selectionMark_ = -1;
    else if (selectionMark_ > index) --selectionMark_;
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
    QTreeWidget* list = List();
    if (!list) return FALSE;
    quietSelection_ = true;
    list->clear();
    quietSelection_ = false;
    selectionMark_ = -1;
    return TRUE;
}

int CListCtrl::GetItemCount() const {
    QTreeWidget* list = List();
    return list ? list->topLevelItemCount() : 0;
}

CString CListCtrl::GetItemText(int index, int column) const {
    QTreeWidgetItem* item = Row(index);
    // QTreeWidgetItem::text gives an empty string for a column the row lacks, so a column past the
    // last one reads as empty instead of failing.
    return item && column >= 0 ? CString(item->text(column).toStdWString()) : CString();
}

BOOL CListCtrl::SetItemText(int index, int column, LPCTSTR text) {
    QTreeWidgetItem* item = Row(index);
    // Column 0 is accepted even before any InsertColumn, because the tree always has that column.
    if (!item || column < 0 || column >= std::max(columns_, 1)) return FALSE;
    item->setText(column, QString::fromWCharArray(text ? text : L""));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
    QTreeWidgetItem* item = Row(index);
    // The data lives on column 0 as a qulonglong. A missing row, or a row whose data was never
    // set, reads as 0.
    return item ? static_cast<DWORD_PTR>(item->data(0, kItemDataRole).value<qulonglong>()) : 0;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
    QTreeWidgetItem* item = Row(index);
    if (!item) return FALSE;
    item->setData(0, kItemDataRole, QVariant::fromValue<qulonglong>(data));
    return TRUE;
}

int CListCtrl::GetNextItem(int start, UINT flags) const {
    // The scan starts after start, and any negative start begins at row 0. Only LVNI_SELECTED and
    // LVNI_FOCUSED are checked, so with neither flag the next row matches. Example: rows 1 and 4
    // are selected; GetNextItem(1, LVNI_SELECTED) returns 4.
    for (int row = std::max(start + 1, 0); row < GetItemCount(); ++row) {
        const UINT state = GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED);
        const bool selectedOk = !(flags & LVNI_SELECTED) || (state & LVIS_SELECTED);
        const bool focusedOk = !(flags & LVNI_FOCUSED) || (state & LVIS_FOCUSED);
        if (selectedOk && focusedOk) return row;
    }
    return -1;
}

// The mark is kept apart from Qt's selection. Mouse presses, InsertItem and DeleteItem move it,
// and this returns the previous value.
int CListCtrl::SetSelectionMark(int index) {
    const int before = selectionMark_;
    selectionMark_ = index;
    return before;
}

UINT CListCtrl::GetSelectedCount() const {
    QTreeWidget* list = List();
    return list ? static_cast<UINT>(list->selectedItems().size()) : 0;
}

UINT CListCtrl::GetItemState(int index, UINT mask) const {
    QTreeWidgetItem* item = Row(index);
    if (!item) return 0;
    // Focused means Qt's current item. List() is not null here because Row found an item.
    const bool focused = List()->currentItem() == item;
    return ((item->isSelected() ? LVIS_SELECTED : 0) | (focused ? LVIS_FOCUSED : 0)) & mask;
}

// An index of -1 applies the state to every row, and on an empty list that does nothing and
// returns TRUE. These selection changes are not quiet, so each changed row sends LVN_ITEMCHANGED.
// A focus mask without LVIS_FOCUSED in state leaves the current row as it is.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
    QTreeWidget* list = List();
    if (!list || index >= GetItemCount()) return FALSE;
    const int first = index < 0 ? 0 : index;
    const int last = index < 0 ? GetItemCount() - 1 : index;
    for (int row = first; row <= last; ++row) {
        const QModelIndex cell = list->model()->index(row, 0);
        if (mask & LVIS_SELECTED)
            list->selectionModel()->select(cell, ((state & LVIS_SELECTED) ? QItemSelectionModel::Select
                                                                           : QItemSelectionModel::Deselect) |
                                                     QItemSelectionModel::Rows);
        if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
            list->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    }
    return TRUE;
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT part) const {
    QTreeWidget* list = List();
    QTreeWidgetItem* item = Row(index);
    if (!item || !rect) return FALSE;
    // LVIR_BOUNDS gives the whole row; any other part gives the column-0 cell.
    QRect shown = part == LVIR_BOUNDS ? list->visualItemRect(item) : list->visualRect(list->model()->index(index, 0));
    // Qt gives viewport coordinates. Adding the viewport's offset gives client coordinates, below
    // the header.
    shown.translate(list->viewport()->pos());
    *rect = CRect(shown.left(), shown.top(), shown.right() + 1, shown.bottom() + 1);
    return TRUE;
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const {
    QTreeWidget* list = List();
    // The point is in client coordinates and is moved into the viewport first. Every hit reports
    // LVHT_ONITEMLABEL.
    QTreeWidgetItem* item = list ? list->itemAt(QPoint(point.x, point.y) - list->viewport()->pos()) : nullptr;
    if (flags) *flags = item ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
    return item ? list->indexOfTopLevelItem(item) : -1;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const {
    QTreeWidget* list = List();
    if (!info) return -1;
    const QPoint inViewport = list ? QPoint(info->pt.x, info->pt.y) - list->viewport()->pos() : QPoint();
    QTreeWidgetItem* item = list ? list->itemAt(inViewport) : nullptr;
    info->iItem = item ? list->indexOfTopLevelItem(item) : -1;
    // columnAt gives -1 to the right of the last column, even when the row is hit.
    info->iSubItem = item ? list->columnAt(inViewport.x()) : -1;
    info->flags = item ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
    return info->iItem;
}

BOOL CListCtrl::EnsureVisible(int index, BOOL) {
    QTreeWidgetItem* item = Row(index);
    if (!item) return FALSE;
    // partialOk is ignored; Qt scrolls only as far as needed to show the row.
    List()->scrollToItem(item);
    return TRUE;
}

// The whole extended style is replaced and the old one returned. Check boxes are then reapplied to
// every existing row, so turning LVS_EX_CHECKBOXES on or off changes rows already present.
DWORD CListCtrl::SetExtendedStyle(DWORD style) {
    const DWORD before = extendedStyle_;
    extendedStyle_ = style;
    QTreeWidget* list = List();
    if (!list) return before;
    for (int row = 0; row < list->topLevelItemCount(); ++row) ShowCheckBox(list->topLevelItem(row));
    list->viewport()->update();
    return before;
}

void CListCtrl::ShowCheckBox(QTreeWidgetItem* item) const {
    const bool boxes = extendedStyle_ & LVS_EX_CHECKBOXES;
    item->setFlags(boxes ? item->flags() | Qt::ItemIsUserCheckable : item->flags() & ~Qt::ItemIsUserCheckable);
    // When boxes are turned on, a check state already set is kept, and only a row with none starts
    // unchecked.
    if (boxes && !item->data(0, Qt::CheckStateRole).isValid()) item->setCheckState(0, Qt::Unchecked);
    // Removing the check state data removes the box from the row.
    if (!boxes) item->setData(0, Qt::CheckStateRole, QVariant());
}

BOOL CListCtrl::GetCheck(int index) const {
    QTreeWidgetItem* item = Row(index);
    return item && item->checkState(0) == Qt::Checked;
}

BOOL CListCtrl::SetCheck(int index, BOOL check) {
    QTreeWidgetItem* item = Row(index);
    // Without LVS_EX_CHECKBOXES this fails and the row keeps no state, which keeps ShowCheckBox's
    // rule that only boxed rows carry a check state.
    if (!item || !(extendedStyle_ & LVS_EX_CHECKBOXES)) return FALSE;
    item->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

// The kind argument is ignored and the list is not owned. The repaint shows rows with the new
// images, which are read through Images().
CImageList* CListCtrl::SetImageList(CImageList* images, int) {
    CImageList* before = images_;
    images_ = images;
    if (QTreeWidget* list = List()) list->viewport()->update();
    return before;
}

// An empty default for subclasses that draw owner-drawn rows.
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

void CListCtrl::MeasureItem(LPMEASUREITEMSTRUCT) {}

// This does nothing without LVS_OWNERDRAWFIXED, so rowHeight_ then keeps its earlier value, 0 at
// first. The suggested height is the font height plus the delegate's padding. MeasureItem may
// change it, the result is kept for MeasuredRowHeight, and doItemsLayout lays the rows out again
// at that height.
void CListCtrl::Measure() {
    QTreeWidget* list = List();
    if (!list || !(GetStyle() & LVS_OWNERDRAWFIXED)) return;
    MEASUREITEMSTRUCT item;
    item.CtlType = ODT_LISTVIEW;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID());
    item.itemHeight = static_cast<UINT>(list->fontMetrics().height() + ListRowDelegate::kDefaultRowPadding);
    MeasureItem(&item);
    rowHeight_ = static_cast<int>(item.itemHeight);
    list->doItemsLayout();
}

// This is the inverse of the offset removed in HitTest. With a 20-pixel header the viewport sits
// at (0,20), so the viewport point (5,3) becomes the client point (5,23).
CPoint CListCtrl::ClientPoint(CPoint viewportPoint) const {
    QTreeWidget* list = List();
    const QPoint offset = list ? list->viewport()->pos() : QPoint();
    return CPoint(viewportPoint.x + offset.x(), viewportPoint.y + offset.y());
}

void CListCtrl::NotifySelection(int index, bool selected) {
    // The flag is set around inserts, deletes and clears, so only other selection changes reach
    // the parent.
    if (quietSelection_) return;
    NMLISTVIEW change;
    change.iItem = index;
    change.uChanged = LVIF_STATE;
    change.uNewState = selected ? LVIS_SELECTED : 0;
    // Only one transition is reported: the old state is the opposite of the new one.
    change.uOldState = selected ? 0 : LVIS_SELECTED;
    change.lParam = static_cast<LPARAM>(GetItemData(index));
    SendNotify(*this, change.hdr, LVN_ITEMCHANGED);
}

// Off the rows, iItem is -1 and GetItemData(-1) gives lParam 0.
void CListCtrl::NotifyMouse(UINT code, CPoint point) {
    NMITEMACTIVATE activate;
    activate.ptAction = ClientPoint(point);
    LVHITTESTINFO hit;
    hit.pt = activate.ptAction;
    activate.iItem = SubItemHitTest(&hit);
    activate.iSubItem = hit.iSubItem;
    activate.lParam = static_cast<LPARAM>(GetItemData(activate.iItem));
    SendNotify(*this, activate.hdr, code);
}

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Mouse messages here carry viewport coordinates in lParam, so each use goes through
    // ClientPoint.
    const CPoint point(lParam);
    // The handle is copied first because a notification below can destroy this control.
    const HWND self = m_hWnd;
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN: {
            (message == WM_LBUTTONDOWN ? leftPressed_ : rightPressed_) = true;
            // A press on a row moves the selection mark there; a press off the rows leaves the
            // mark alone.
            if (const int row = HitTest(ClientPoint(point)); row >= 0) selectionMark_ = row;
            break;
        }
        case WM_LBUTTONUP:
            if (std::exchange(leftPressed_, false)) NotifyMouse(NM_CLICK, point);
            break;
        case WM_RBUTTONUP:
            if (std::exchange(rightPressed_, false)) NotifyMouse(NM_RCLICK, point);
            break;
        // Double clicks notify directly, without a matching press.
        case WM_LBUTTONDBLCLK: NotifyMouse(NM_DBLCLK, point); break;
        case WM_RBUTTONDBLCLK: NotifyMouse(NM_RDBLCLK, point); break;
        // A move or resize asks MeasureItem for the row height again.
        case WM_WINDOWPOSCHANGED: Measure(); break;
        default: break;
    }
    // The parent may have destroyed this control while it was told.
    return HandleTable::IsLive(self) ? CWnd::DefWindowProc(message, wParam, lParam) : 0;
}
