#pragma once
// A report list that shows the whole text of the cell under the mouse in a
// tool tip, so that texts cut off by a narrow column can still be read.
#include "CListCtrl.h"
#include "CToolTipCtrl.h"

class CCellTipListCtrl : public CListCtrl {
public:
    static constexpr int MAX_TIP_WIDTH = 500;

    // Without it the list is a plain report list.
    BOOL EnableCellTips();
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnDestroy() override;

private:
    void ShowCellTip(int row, int column);

    CToolTipCtrl m_toolTip;
    int hotRow = -1;
    int hotColumn = -1;
    BOOL tipsOn = FALSE;
};
