#pragma once
// Draws and measures the rows of a report list: owner-drawn rows through the
// window's DrawItem, others as the style draws them, with the row's picture
// from the image list and grid lines when asked for.
#include <QStyledItemDelegate>

#include "WinDefs.h"

class CListCtrl;

class ListRowDelegate : public QStyledItemDelegate {
public:
    ListRowDelegate(HWND list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    CListCtrl* List() const;
    void PaintOwnerDrawn(CListCtrl& list, QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const;
    HWND list_;
};
