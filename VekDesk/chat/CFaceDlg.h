#pragma once
// The emoticon picker: a pop-up grid of the 18 emoticons over the chat page's
// emoticon button. A click puts the hovered emoticon's code into the page's
// input; the picker closes after the click or as soon as it loses the
// activation, and deletes itself.
#include <vector>

#include "CBitmap.h"
#include "common/ClosingPopupDlg.h"
#include "CRect.h"

class CChatDlg;

class CFaceDlg : public ClosingPopupDlg {
public:
    enum { IDD = 9048 };
    static constexpr int WIDTH = 281;
    static constexpr int HEIGHT = 71;

    explicit CFaceDlg(CChatDlg* page);

    // The cell under the mouse last, -1 before the mouse passed over one.
    int GetHoveredCell() const { return m_nHovered; }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    struct Cell {
        int index;
        RECT rectangle;
    };
    void BuildCells();

    CBitmap m_bmpGrid;
    std::vector<Cell> m_cells;
    int m_nHovered = -1;
    CChatDlg* m_pPage;
};
