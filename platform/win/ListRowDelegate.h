#pragma once
// Draws and measures the rows of a report list: owner-drawn rows through the
// window's DrawItem, others as the style draws them, with the row's picture
// from the image list, grid lines when asked for, and the row font the
// parent gives through NM_CUSTOMDRAW.
#include <QStyledItemDelegate>

#include "WinDefs.h"

class CListCtrl;

class ListRowDelegate : public QStyledItemDelegate {
public:
    ListRowDelegate(HWND list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A row that nobody measured is this much taller than its font.
    static constexpr int kDefaultRowPadding = 4;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    CListCtrl* List() const;
    void PaintOwnerDrawn(CListCtrl& list, QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const;
    // The font the parent selects for the row through NM_CUSTOMDRAW, if any.
    void AskRowFont(CListCtrl& list, QStyleOptionViewItem* option, const QModelIndex& index) const;
    HWND list_;
};
