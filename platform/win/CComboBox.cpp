/*
 * Wraps a QComboBox as a Windows combo box, with CB_ERR results for missing widgets and bad
 * indexes. Each setter raises changingBySetter_ around its widget changes, so the
 * currentIndexChanged handler wired in OnAttached sends CBN_SELCHANGE only for the user's own
 * choices. CBN_EDITCHANGE comes from the line edit's textEdited signal, which user typing fires.
 * Per-entry data is kept in each item under kItemDataRole. String searches compare without regard
 * to case.
 */
#include "CComboBox.h"

#include <QComboBox>
#include <QLineEdit>

#include "HandleTable.h"
#include "ItemDataRole.h"
#include "WndWidget.h"

namespace {

// An editable box shows a new text from its start, as the system's edit
// does, not scrolled to its tail.
void ShowFromStart(QComboBox& combo) {
    if (QLineEdit* edit = combo.lineEdit()) edit->home(false);
}

}  // namespace

QWidget* CComboBox::CreateWidget(QWidget* parent, DWORD style) {
    auto* combo = new WndWidget<QComboBox>(parent);
    // Only the CBS_DROPDOWN and CBS_SIMPLE types in the low two style bits get an edit field. Any
    // other type gives a pick-only list.
    combo->setEditable((style & 0x3) == CBS_DROPDOWN || (style & 0x3) == CBS_SIMPLE);
    // Keeps Enter in the edit field from adding the typed text as a new entry.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

void CComboBox::OnAttached() {
    auto* combo = qobject_cast<QComboBox*>(GetWidget());
    // The property marks a widget already wired, so attaching it twice does not double the
    // notifications.
    if (!combo || combo->property("vek_combo_wired").toBool()) return;
    combo->setProperty("vek_combo_wired", true);
    const HWND self = m_hWnd;
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [self] {
        CComboBox* window = HandleTable::FindAs<CComboBox>(self);
        if (window && !window->changingBySetter_) window->NotifyParent(CBN_SELCHANGE);
    });
    // Only editable boxes have a line edit, so pick-only lists never send CBN_EDITCHANGE.
    if (QLineEdit* edit = combo->lineEdit())
        QObject::connect(edit, &QLineEdit::textEdited, combo, [self] {
            if (CComboBox* window = HandleTable::FindAs<CComboBox>(self)) window->NotifyParent(CBN_EDITCHANGE);
        });
}

// With CBS_SORT the entry goes before the first one that sorts after it,
// without regard to case, as the system's list does.
int CComboBox::AddString(LPCTSTR text) {
    auto* combo = qobject_cast<QComboBox*>(GetWidget());
    if (!combo || !(GetStyle() & CBS_SORT)) return InsertString(-1, text);
    const QString entry = QString::fromWCharArray(text ? text : L"");
    int row = 0;
    while (row < combo->count() && QString::compare(combo->itemText(row), entry, Qt::CaseInsensitive) <= 0) ++row;
    return InsertString(row, text);
}

int CComboBox::InsertString(int index, LPCTSTR text) {
    auto* combo = qobject_cast<QComboBox*>(GetWidget());
    if (!combo) return CB_ERR;
    // A negative index or one past the end appends. With three entries, index 7 gives row 3.
    const int row = index < 0 || index > combo->count() ? combo->count() : index;
    changingBySetter_ = true;
    // Qt selects the first entry put into an empty box, which replaces the edit text. The text is
    // saved here and put back after the selection is cleared.
    const QString edited = combo->isEditable() ? combo->currentText() : QString();
    combo->insertItem(row, QString::fromWCharArray(text ? text : L""));
    // Windows never selects an entry because it was added.
    if (combo->count() == 1) combo->setCurrentIndex(-1);
    if (combo->isEditable()) combo->setEditText(edited);
    changingBySetter_ = false;
    return row;
}

int CComboBox::DeleteString(int index) {
    auto* combo = qobject_cast<QComboBox*>(GetWidget());
    if (!combo || index < 0 || index >= combo->count()) return CB_ERR;
    changingBySetter_ = true;
    combo->removeItem(index);
    changingBySetter_ = false;
    // Returns the number of entries left.
    return combo->count();
}

// The flag covers the selection change that clearing causes.
void CComboBox::ResetContent() {
    if (auto* combo = qobject_cast<QComboBox*>(GetWidget())) {
        changingBySetter_ = true;
        combo->clear();
        changingBySetter_ = false;
    }
}

int CComboBox::GetCount() const {
    const auto* combo = qobject_cast<QComboBox*>(GetWidget());
    return combo ? combo->count() : 0;
}

int CComboBox::GetCurSel() const {
    const auto* combo = qobject_cast<QComboBox*>(GetWidget());
    // Qt's no-selection index of -1 is reported as CB_ERR.
    return combo && combo->currentIndex() >= 0 ? combo->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index) {
    auto* combo = qobject_cast<QComboBox*>(GetWidget());
    if (!combo) return CB_ERR;
    const bool valid = index >= 0 && index < combo->count();
    changingBySetter_ = true;
    // An out-of-range index, -1 for example, clears the selection, and in an editable box the text
    // too, then returns CB_ERR.
    combo->setCurrentIndex(valid ? index : -1);
    if (!valid && combo->isEditable()) combo->setEditText(QString());
    ShowFromStart(*combo);
    changingBySetter_ = false;
    return valid ? index : CB_ERR;
}

int CComboBox::GetLBText(int index, CString& text) const {
    const auto* combo = qobject_cast<QComboBox*>(GetWidget());
    if (!combo || index < 0 || index >= combo->count()) {
        text.Empty();
        return CB_ERR;
    }
    text = CString(combo->itemText(index).toStdWString());
    // Returns the entry's length in characters. A bad index leaves the text empty.
    return text.GetLength();
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
    auto* combo = qobject_cast<QComboBox*>(GetWidget());
    if (!combo || index < 0 || index >= combo->count()) return CB_ERR;
    // Stored as an unsigned 64-bit value so the whole pointer-sized value fits.
    combo->setItemData(index, QVariant::fromValue<qulonglong>(data), kItemDataRole);
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int index) const {
    const auto* combo = qobject_cast<QComboBox*>(GetWidget());
    // A bad index gives 0, the same as an entry whose stored data is 0.
    if (!combo || index < 0 || index >= combo->count()) return 0;
    return static_cast<DWORD_PTR>(combo->itemData(index, kItemDataRole).value<qulonglong>());
}

int CComboBox::FindStringExact(int startAfter, LPCTSTR text) const {
    const QString wanted = QString::fromWCharArray(text ? text : L"");
    // Searching starts at the entry after startAfter, so -1 or lower starts at entry 0, and it
    // does not wrap back to the start.
    for (int i = std::max(startAfter + 1, 0); i < GetCount(); ++i) {
        CString entry;
        GetLBText(i, entry);
        if (QString::fromStdWString(entry.str()).compare(wanted, Qt::CaseInsensitive) == 0) return i;
    }
    return CB_ERR;
}

int CComboBox::SelectString(int startAfter, LPCTSTR text) {
    const QString prefix = QString::fromWCharArray(text ? text : L"");
    for (int i = std::max(startAfter + 1, 0); i < GetCount(); ++i) {
        CString entry;
        GetLBText(i, entry);
        // The match is by case-insensitive prefix, so an empty text matches the first entry
        // searched. Selecting goes through SetCurSel, so no CBN_SELCHANGE is sent.
        if (QString::fromStdWString(entry.str()).startsWith(prefix, Qt::CaseInsensitive)) return SetCurSel(i);
    }
    return CB_ERR;
}

void CComboBox::SetWindowText(LPCTSTR text) {
    auto* combo = qobject_cast<QComboBox*>(GetWidget());
    // A pick-only list ignores the call.
    if (combo && combo->isEditable()) {
        changingBySetter_ = true;
        combo->setEditText(QString::fromWCharArray(text ? text : L""));
        ShowFromStart(*combo);
        changingBySetter_ = false;
    }
}

void CComboBox::GetWindowText(CString& text) const {
    const auto* combo = qobject_cast<QComboBox*>(GetWidget());
    // For a pick-only list this is the selected entry's text, empty when none is selected.
    text = combo ? CString(combo->currentText().toStdWString()) : CString();
}
