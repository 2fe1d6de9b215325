/*
 * Makes a Windows list box from a QListWidget. OnAttached connects the widget's row and
 * double-click signals to LBN_SELCHANGE and LBN_DBLCLK, which are sent only with LBS_NOTIFY.
 * SetCurSel, DeleteString and ResetContent raise changingBySetter_ around their change, so the row
 * moves they cause send no LBN_SELCHANGE. Item data lives in each item under kItemDataRole.
 */
#include "CListBox.h"

#include <QListWidget>

#include "HandleTable.h"
#include "ItemDataRole.h"
#include "WndWidget.h"

QWidget* CListBox::CreateWidget(QWidget* parent, DWORD) { return new WndScrollWidget<QListWidget>(parent); }

void CListBox::OnAttached() {
    auto* list = qobject_cast<QListWidget*>(GetWidget());
    // The property keeps a second OnAttached from connecting the signals twice; the lambdas find
    // the window by its handle when they fire.
    if (!list || list->property("vek_list_wired").toBool()) return;
    list->setProperty("vek_list_wired", true);
    const HWND self = m_hWnd;
    QObject::connect(list, &QListWidget::currentRowChanged, list, [self] {
        auto* window = HandleTable::FindAs<CListBox>(self);
        if (window && !window->changingBySetter_ && (window->GetStyle() & LBS_NOTIFY)) window->NotifyParent(LBN_SELCHANGE);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [self] {
        auto* window = HandleTable::FindAs<CListBox>(self);
        if (window && (window->GetStyle() & LBS_NOTIFY)) window->NotifyParent(LBN_DBLCLK);
    });
}

// With LBS_SORT an entry goes before the first that sorts after it, case aside.
int CListBox::AddString(LPCTSTR text) {
    const auto* list = qobject_cast<QListWidget*>(GetWidget());
    if (!list || !(GetStyle() & LBS_SORT)) return InsertString(-1, text);
    const QString entry = QString::fromWCharArray(text ? text : L"");
    int row = 0;
    while (row < list->count() && QString::compare(list->item(row)->text(), entry, Qt::CaseInsensitive) <= 0) ++row;
    return InsertString(row, text);
}

int CListBox::InsertString(int index, LPCTSTR text) {
    auto* list = qobject_cast<QListWidget*>(GetWidget());
    if (!list) return LB_ERR;
    // A negative or too large index appends; the row used is returned.
    const int row = index < 0 || index > list->count() ? list->count() : index;
    list->insertItem(row, QString::fromWCharArray(text ? text : L""));
    return row;
}

int CListBox::DeleteString(int index) {
    auto* list = qobject_cast<QListWidget*>(GetWidget());
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    changingBySetter_ = true;
    delete list->takeItem(index);
    changingBySetter_ = false;
    // Returns the number of entries left.
    return list->count();
}

void CListBox::ResetContent() {
    if (auto* list = qobject_cast<QListWidget*>(GetWidget())) {
        changingBySetter_ = true;
        list->clear();
        changingBySetter_ = false;
    }
}

int CListBox::GetCount() const {
    const auto* list = qobject_cast<QListWidget*>(GetWidget());
    return list ? list->count() : 0;
}

int CListBox::GetCurSel() const {
    const auto* list = qobject_cast<QListWidget*>(GetWidget());
    return list && list->currentRow() >= 0 ? list->currentRow() : LB_ERR;
}

int CListBox::SetCurSel(int index) {
    auto* list = qobject_cast<QListWidget*>(GetWidget());
    if (!list) return LB_ERR;
    changingBySetter_ = true;
    // An index outside the list clears the selection and returns LB_ERR, as -1 does.
    list->setCurrentRow(index >= 0 && index < list->count() ? index : -1);
    changingBySetter_ = false;
    return index >= 0 && index < list->count() ? index : LB_ERR;
}

int CListBox::GetText(int index, CString& text) const {
    const auto* list = qobject_cast<QListWidget*>(GetWidget());
    const QListWidgetItem* item = list ? list->item(index) : nullptr;
    text = item ? CString(item->text().toStdWString()) : CString();
    // The length of the text, or LB_ERR for an index the list does not hold.
    return item ? text.GetLength() : LB_ERR;
}

int CListBox::GetTextLen(int index) const {
    CString text;
    return GetText(index, text);
}

int CListBox::SetItemData(int index, DWORD_PTR data) {
    auto* list = qobject_cast<QListWidget*>(GetWidget());
    QListWidgetItem* item = list ? list->item(index) : nullptr;
    if (!item) return LB_ERR;
    // Stored as a 64-bit unsigned value, which GetItemData reads back; an item never given data
    // reads as 0.
    item->setData(kItemDataRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

DWORD_PTR CListBox::GetItemData(int index) const {
    const auto* list = qobject_cast<QListWidget*>(GetWidget());
    const QListWidgetItem* item = list ? list->item(index) : nullptr;
    return item ? static_cast<DWORD_PTR>(item->data(kItemDataRole).value<qulonglong>()) : 0;
}

int CListBox::FindStringExact(int startAfter, LPCTSTR text) const {
    const QString wanted = QString::fromWCharArray(text ? text : L"");
    // The search starts after startAfter, so -1 searches from the first entry. Case is ignored,
    // and the search stops at the end of the list.
    for (int i = startAfter + 1; i < GetCount(); ++i) {
        CString entry;
        GetText(i, entry);
        if (QString::fromStdWString(entry.str()).compare(wanted, Qt::CaseInsensitive) == 0) return i;
    }
    return LB_ERR;
}
