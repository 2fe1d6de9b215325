#include "common/CCellTipListCtrl.h"

BOOL CCellTipListCtrl::EnableCellTips() {
    EnableToolTips(TRUE);
    tipsOn = m_toolTip.Create(this, TTS_ALWAYSTIP);
    if (tipsOn) {
        m_toolTip.Activate(TRUE);
        m_toolTip.SetDelayTime(TTDT_INITIAL, 0);
    }
    return tipsOn;
}

BOOL CCellTipListCtrl::PreTranslateMessage(MSG* msg) {
    if (m_toolTip.IsCreated()) m_toolTip.RelayEvent(msg);
    return CListCtrl::PreTranslateMessage(msg);
}

void CCellTipListCtrl::OnMouseMove(UINT flags, CPoint point) {
    if (tipsOn) {
        LVHITTESTINFO hit;
        hit.pt = point;
        SubItemHitTest(&hit);
        if (hit.iItem != hotRow || hit.iSubItem != hotColumn) ShowCellTip(hit.iItem, hit.iSubItem);
    }
    CListCtrl::OnMouseMove(flags, point);
}

// The tip on show is hidden, so that the next one shows the new text.
void CCellTipListCtrl::ShowCellTip(int row, int column) {
    hotRow = row;
    hotColumn = column;
    if (row == -1 || column == -1) {
        m_toolTip.AddTool(this, L"");
    } else {
        m_toolTip.SetMaxTipWidth(MAX_TIP_WIDTH);
        m_toolTip.AddTool(this, GetItemText(row, column));
    }
    m_toolTip.Pop();
}

void CCellTipListCtrl::OnDestroy() {
    CListCtrl::OnDestroy();
    m_toolTip.DestroyToolTip();
}
