/*
 * Paints tree rows from the layout CTreeCtrl computes for each item: PartsOf gives the check box,
 * picture and text rectangles, and the check state, picture and text colour are looked up by item
 * handle. It falls back to the standard delegate when the control or the item cannot be found.
 * sizeHint only changes the row height.
 */
#include "TreeItemDelegate.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QTreeWidget>

#include "CTreeCtrl.h"
#include "HandleTable.h"

namespace {

constexpr int kMinimumRowHeight = 18;

QColor QtColour(COLORREF colour) { return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

void DrawCheckBox(QPainter* painter, const QStyleOptionViewItem& option, const QRect& box, bool checked) {
    QStyleOptionViewItem check = option;
    check.rect = box;
    // Only the enabled bit of the item's state is kept, so the box shows checked or unchecked but
    // not the row's selection or hover.
    check.state = (option.state & QStyle::State_Enabled) | (checked ? QStyle::State_On : QStyle::State_Off);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (style) style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
}

}  // namespace

// Looked up from the handle at each call, so once the control is gone this gives null and paint
// falls back.
CTreeCtrl* TreeItemDelegate::Tree() const { return HandleTable::FindAs<CTreeCtrl>(tree_); }

void TreeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    CTreeCtrl* tree = Tree();
    auto* view = qobject_cast<const QTreeWidget*>(option.widget);
    QTreeWidgetItem* item = view ? view->itemFromIndex(index) : nullptr;
    if (!tree || !item) return QStyledItemDelegate::paint(painter, option, index);
    const HTREEITEM handle = tree->HandleOf(item);
    const CTreeCtrl::ItemParts parts = tree->PartsOf(item);
    if (!parts.checkBox.isNull()) DrawCheckBox(painter, option, parts.checkBox, tree->GetCheck(handle));
    if (const QImage* picture = tree->ItemPicture(handle)) painter->drawImage(parts.picture.topLeft(), *picture);
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) painter->fillRect(parts.text, option.palette.highlight());
    painter->setFont(option.font);
    painter->setPen(selected ? option.palette.highlightedText().color() : QtColour(tree->ItemTextColour(handle)));
    painter->drawText(parts.text, Qt::AlignCenter | Qt::TextSingleLine, item->text(0));
}

QSize TreeItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    // Rows are the font height plus 2, at least 18: a font 13 high gives 18, one 20 high gives 22.
    return QSize(natural.width(), std::max(option.fontMetrics.height() + 2, kMinimumRowHeight));
}
