#pragma once
// Draws a tree control's items as the control lays them out: check box,
// picture, then the text in the item's colour, the text highlighted when the
// item is selected.
#include <QStyledItemDelegate>

#include "WinDefs.h"

class CTreeCtrl;

class TreeItemDelegate : public QStyledItemDelegate {
public:
    TreeItemDelegate(HWND tree, QObject* parent) : QStyledItemDelegate(parent), tree_(tree) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CTreeCtrl* Tree() const;
    HWND tree_;
};
