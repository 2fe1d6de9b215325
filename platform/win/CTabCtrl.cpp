/*
 * Drives a TabBarWidget as a tab control. Item and selection calls block the bar's signals, so
 * changes made by code raise no notification; a left click is hit-tested against the item
 * rectangles and sends TCN_SELCHANGING, which may refuse, then TCN_SELCHANGE. Under TCS_BOTTOM the
 * rectangles are moved down by RowOffset.
 */
#include "CTabCtrl.h"

#include "ControlFactory.h"
#include "NotifyMessage.h"
#include "HandleTable.h"
#include "TabBarWidget.h"

namespace {

const bool tabCtrlRegistered = ControlFactory::Register<CTabCtrl>(L"SysTabControl32");

}  // namespace

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"SysTabControl32", nullptr, style, rect, parent, id);
}

QWidget* CTabCtrl::CreateWidget(QWidget* parent, DWORD) { return new TabBarWidget(parent); }

TabBarWidget* CTabCtrl::Bar() const { return dynamic_cast<TabBarWidget*>(GetWidget()); }

LONG CTabCtrl::InsertItem(int index, LPCTSTR text) {
    TabBarWidget* bar = Bar();
    // A negative index fails; an index beyond the count is appended by the bar, and the answer is
    // the index the tab got.
    if (!bar || index < 0) return -1;
    const QSignalBlocker quiet(bar);
    return bar->insertTab(index, QString::fromWCharArray(text ? text : L""));
}

BOOL CTabCtrl::DeleteItem(int index) {
    TabBarWidget* bar = Bar();
    if (!bar || index < 0 || index >= bar->count()) return FALSE;
    const QSignalBlocker quiet(bar);
    bar->removeTab(index);
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
    TabBarWidget* bar = Bar();
    if (!bar) return FALSE;
    const QSignalBlocker quiet(bar);
    while (bar->count() > 0) bar->removeTab(0);
    return TRUE;
}

BOOL CTabCtrl::SetItem(int index, TCITEM* item) {
    TabBarWidget* bar = Bar();
    if (!bar || !item || index < 0 || index >= bar->count()) return FALSE;
    // Only the text part is applied; other mask bits still answer TRUE.
    if (item->mask & TCIF_TEXT) bar->setTabText(index, QString::fromWCharArray(item->pszText ? item->pszText : L""));
    return TRUE;
}

int CTabCtrl::GetItemCount() const { return Bar() ? Bar()->count() : 0; }

int CTabCtrl::GetCurSel() const { return Bar() ? Bar()->currentIndex() : -1; }

int CTabCtrl::SetCurSel(int index) {
    TabBarWidget* bar = Bar();
    // Out of range the selection stays and -1 is answered; otherwise the previous index.
    if (!bar || index < 0 || index >= bar->count()) return -1;
    const int previous = bar->currentIndex();
    const QSignalBlocker quiet(bar);
    bar->setCurrentIndex(index);
    return previous;
}

int CTabCtrl::RowOffset() const {
    const TabBarWidget* bar = Bar();
    if (!bar || !(GetStyle() & TCS_BOTTOM) || bar->count() == 0) return 0;
    // Tabs drawn along the bottom sit below the bar's top: a bar 30 high with tabs 22 high gives
    // 8.
    return bar->height() - bar->tabRect(0).height();
}

BOOL CTabCtrl::GetItemRect(int index, LPRECT rect) const {
    const TabBarWidget* bar = Bar();
    if (!bar || !rect || index < 0 || index >= bar->count()) return FALSE;
    // QRect's right edge is inclusive, so the RECT is built from left plus width: left 0 and width
    // 80 give right 80.
    const QRect tab = bar->tabRect(index).translated(0, RowOffset());
    *rect = CRect(tab.left(), tab.top(), tab.left() + tab.width(), tab.top() + tab.height());
    return TRUE;
}

CSize CTabCtrl::SetItemSize(CSize size) {
    TabBarWidget* bar = Bar();
    if (!bar) return CSize(0, 0);
    const QSize previous = bar->ItemSize();
    bar->SetItemSize(QSize(size.cx, size.cy));
    return CSize(previous.width(), previous.height());
}

int CTabCtrl::SetMinTabWidth(int width) {
    TabBarWidget* bar = Bar();
    if (!bar) return 0;
    const int previous = bar->MinTabWidth();
    bar->SetMinTabWidth(width);
    return previous;
}

int CTabCtrl::HitTest(CPoint point) const {
    // The first item whose rectangle holds the point wins; none gives -1.
    for (int i = 0; i < GetItemCount(); ++i) {
        CRect tab;
        if (GetItemRect(i, &tab) && tab.PtInRect(point)) return i;
    }
    return -1;
}

void CTabCtrl::SelectByClick(int index) {
    // A miss or a click on the current tab sends nothing.
    if (index < 0 || index == GetCurSel()) return;
    // The handle is kept because a TCN_SELCHANGING handler may destroy the control; a non-zero
    // answer refuses the change.
    const HWND self = m_hWnd;
    NMHDR changing;
    if (SendNotify(*this, changing, TCN_SELCHANGING) != 0 || !HandleTable::IsLive(self)) return;
    // SetCurSel blocks the bar's signals, so TCN_SELCHANGE is the only report of the change.
    SetCurSel(index);
    NMHDR changed;
    SendNotify(*this, changed, TCN_SELCHANGE);
}

LRESULT CTabCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // The control chooses its tabs itself, so Qt never selects one.
        case WM_LBUTTONDOWN: SelectByClick(HitTest(CPoint(lParam))); return 0;
        // Double clicks and the wheel are swallowed, so the base procedure never sees them.
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEWHEEL: return 0;
        default: return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
