/*
 * Item delegate for a report list that looks up its CListCtrl by handle each time it is used, so
 * after the list is destroyed it falls back to plain style painting. initStyleOption asks the
 * parent for a row font and adds the row's picture from the image list. paint either passes the
 * whole row to the list's DrawItem or paints normally and adds grid lines. sizeHint prefers the
 * list's measured row height.
 */
#include "ListRowDelegate.h"

#include <QPainter>
#include <QTreeWidget>

#include "CDC.h"
#include "CImageList.h"
#include "CListCtrl.h"
#include "HandleTable.h"
#include "NotifyMessage.h"

namespace {

const QColor kGridColour(0xF0, 0xF0, 0xF0);

}  // namespace

// Null once the handle no longer names a CListCtrl.
CListCtrl* ListRowDelegate::List() const { return HandleTable::FindAs<CListCtrl>(list_); }

void ListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    CListCtrl* list = List();
    // Owner-drawn lists skip the style painting and the grid lines.
    if (list && (list->GetStyle() & LVS_OWNERDRAWFIXED)) return PaintOwnerDrawn(*list, painter, option, index);
    QStyledItemDelegate::paint(painter, option, index);
    if (!list || !(list->GetExtendedStyle() & LVS_EX_GRIDLINES)) return;
    painter->setPen(kGridColour);
    // Each cell draws only its bottom and right edges, so the lines of neighbouring cells meet
    // without being drawn twice.
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
}

// The whole row is drawn once, with the first column, into a picture the
// size of the row, so DrawItem may draw anywhere in client coordinates.
void ListRowDelegate::PaintOwnerDrawn(CListCtrl& list, QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    // Other columns draw nothing, because column 0 already covers the whole row.
    if (index.column() != 0) return;
    RECT bounds;
    if (!list.GetItemRect(index.row(), &bounds, LVIR_BOUNDS)) return;
    const QRect row(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
    QImage picture(row.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    DRAWITEMSTRUCT item;
    {
        CDC dc(&picture);
        // Shifting by the row's top-left lets DrawItem draw in list coordinates: for a row at (0,
        // 40), a point drawn at (5, 42) lands at (5, 2) in the picture.
        dc.Painter()->translate(-row.topLeft());
        item.CtlType = ODT_LISTVIEW;
        item.CtlID = static_cast<UINT>(list.GetDlgCtrlID());
        item.itemID = static_cast<UINT>(index.row());
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = (option.state & QStyle::State_Selected) ? ODS_SELECTED : 0;
        item.hwndItem = list.m_hWnd;
        item.hDC = &dc;
        item.rcItem = bounds;
        item.itemData = list.GetItemData(index.row());
        list.DrawItem(&item);
    }
    const auto* view = qobject_cast<const QAbstractScrollArea*>(option.widget);
    // The row bounds are taken relative to the list widget, so the viewport's offset inside it is
    // subtracted to place the picture where the painter draws.
    const QPoint viewportOffset = view ? view->viewport()->pos() : QPoint();
    painter->drawImage(row.topLeft() - viewportOffset, picture);
}

// Asked anew for every cell, as the parent's answer may change between paints.
void ListRowDelegate::AskRowFont(CListCtrl& list, QStyleOptionViewItem* option, const QModelIndex& index) const {
    NMLVCUSTOMDRAW draw;
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    // The item stage is asked only when the prepaint answer includes CDRF_NOTIFYITEMDRAW and the
    // list's handle is still live after the first notification.
    if (!(SendNotify(list, draw.nmcd.hdr, NM_CUSTOMDRAW) & CDRF_NOTIFYITEMDRAW) || !HandleTable::IsLive(list_)) return;
    // A 1x1 scratch image gives the parent a DC to select a font into; nothing drawn on it is
    // used.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    CDC dc(&scratch);
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.hdc = &dc;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(index.row());
    draw.nmcd.lItemlParam = static_cast<LPARAM>(list.GetItemData(index.row()));
    draw.iSubItem = index.column();
    // The parent's font is used only when it answers CDRF_NEWFONT and a font is actually selected
    // in the DC.
    if ((SendNotify(list, draw.nmcd.hdr, NM_CUSTOMDRAW) & CDRF_NEWFONT) && dc.GetCurrentFont()) option->font = dc.CurrentQtFont();
}

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    const CListCtrl* list = List();
    const int measured = list ? list->MeasuredRowHeight() : 0;
    // A measured height wins. Otherwise the taller of the style's height and the font height plus
    // padding is used: with font 13 and natural 16 the row is 17.
    const int height = measured > 0 ? measured : std::max(natural.height(), option.fontMetrics.height() + kDefaultRowPadding);
    return QSize(natural.width(), height);
}

void ListRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    CListCtrl* list = List();
    if (list) AskRowFont(*list, option, index);
    const CImageList* images = list ? list->Images() : nullptr;
    // Only column 0 gets a picture, taken from the image list at the index stored under
    // IMAGE_ROLE.
    const QImage* picture = images && index.column() == 0 ? images->Image(index.data(CListCtrl::IMAGE_ROLE).toInt()) : nullptr;
    if (!picture) return;
    option->features |= QStyleOptionViewItem::HasDecoration;
    // decorationSize is set to the picture's own size.
    option->icon = QIcon(QPixmap::fromImage(*picture));
    option->decorationSize = picture->size();
}
