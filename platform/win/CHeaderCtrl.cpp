/*
 * Gives a list's column header a QHeaderView whose painting is passed through the window's own
 * painting. The header queries are answered from the view and its model. Widths and positions come
 * from the view; titles and alignments come from the model's horizontal header data.
 */
#include "CHeaderCtrl.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <algorithm>

#include "WndEventBridge.h"

namespace {

// Its painting goes through the window; the header's own comes where the
// window leaves it to the default.
class HeaderView : public QHeaderView {
public:
    explicit HeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        // The lambda runs Qt's own header painting, for the bridge to call when the window leaves
        // painting to the default.
        WndEventBridge::PaintViewport(this, event, [this](QEvent* own) {
            QHeaderView::paintEvent(static_cast<QPaintEvent*>(own));
            return true;
        });
    }
};

int FormatOf(const QVariant& alignment) {
    const auto flags = Qt::Alignment(alignment.toInt());
    // Centre is tested before right, and anything else, even no alignment at all, counts as left.
    if (flags & Qt::AlignHCenter) return HDF_CENTER;
    if (flags & Qt::AlignRight) return HDF_RIGHT;
    return HDF_LEFT;
}

}  // namespace

QWidget* CHeaderCtrl::CreateWidget(QWidget* parent, DWORD) {
    auto* header = new HeaderView(parent);
    // Columns keep the widths they are given; the last one is not stretched to fill the header.
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return header;
}

int CHeaderCtrl::GetItemCount() const {
    const auto* header = qobject_cast<QHeaderView*>(GetWidget());
    return header ? header->count() : 0;
}

BOOL CHeaderCtrl::GetItemRect(int index, LPRECT rect) const {
    const auto* header = qobject_cast<QHeaderView*>(GetWidget());
    if (!header || !rect || index < 0 || index >= header->count()) return FALSE;
    // The viewport position takes the horizontal scroll into account: a column at 120 with width
    // 80, scrolled by 30, spans 90 to 170.
    const int left = header->sectionViewportPosition(index);
    *rect = CRect(left, 0, left + header->sectionSize(index), header->height());
    return TRUE;
}

BOOL CHeaderCtrl::GetItem(int index, HDITEM* item) const {
    const auto* header = qobject_cast<QHeaderView*>(GetWidget());
    // Without a model there is no title or alignment to give, so the call fails.
    if (!header || !item || !header->model() || index < 0 || index >= header->count()) return FALSE;
    const QAbstractItemModel& model = *header->model();
    if (item->mask & HDI_WIDTH) item->cxy = header->sectionSize(index);
    if (item->mask & HDI_FORMAT) item->fmt = FormatOf(model.headerData(index, Qt::Horizontal, Qt::TextAlignmentRole));
    if ((item->mask & HDI_TEXT) && item->pszText && item->cchTextMax > 0) {
        const std::wstring text = model.headerData(index, Qt::Horizontal).toString().toStdWString();
        // Room is kept for the end: with cchTextMax 4, "Name" comes back as "Nam".
        const std::size_t kept = std::min(text.size(), static_cast<std::size_t>(item->cchTextMax - 1));
        std::copy_n(text.begin(), kept, item->pszText);
        item->pszText[kept] = L'\0';
    }
    return TRUE;
}
