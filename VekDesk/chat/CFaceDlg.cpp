/*
 * Pops up a grid of emoticons, drawn from one bitmap, for the chat page. OnInitDialog loads the
 * bitmap, sizes the window and builds one cell rectangle per drawn emoticon. Mouse moves track the
 * hovered cell and repaint, and painting draws the bitmap and then every cell's frame. A click
 * inserts the hovered cell's code from EmoticonTable::Codes into the page's input and starts
 * closing after 10 ms.
 */
#include "chat/CFaceDlg.h"

#include "chat/CChatDlg.h"
#include "chat/EmoticonTable.h"
#include "CPaintDC.h"
#include "DialogTemplate.h"

namespace {

// Cells are 30 px squares laid from a 5 px margin. The 271 by 61 px bitmap is drawn at that
// margin.
constexpr int kFaceColumns = 9;
constexpr int kCellSize = 30;
constexpr int kMargin = 5;
constexpr int kGridWidth = 271;
constexpr int kGridHeight = 61;
constexpr UINT kCloseAfterClickMs = 10;
constexpr COLORREF kFaceFrameColour = 0xC99070;
constexpr COLORREF kHoverColour = 0xFF0000;
constexpr COLORREF kGridColour = 0xF6E6DF;

const bool registeredCFaceDlg =
    DialogTemplates::Register(DialogTemplate{CFaceDlg::IDD, CFaceDlg::WIDTH, CFaceDlg::HEIGHT, WS_POPUP, 0, L"", {}});

}  // namespace

CFaceDlg::CFaceDlg(CChatDlg* page) : ClosingPopupDlg(IDD, page), m_pPage(page) {}

BOOL CFaceDlg::OnInitDialog() {
    ClosingPopupDlg::OnInitDialog();
    m_bmpGrid.LoadFromFile(L"Skin\\Default\\face.bmp");
    SetWindowPos(nullptr, 0, 0, WIDTH, HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
    BuildCells();
    return TRUE;
}

// Two rows of nine; the last column is one pixel wider.
void CFaceDlg::BuildCells() {
    for (int index = 0; index < EmoticonTable::DRAWN; ++index) {
        const int column = index % kFaceColumns;
        const int row = index / kFaceColumns;
        // Example: index 10 is column 1, row 1, giving (35,35,65,65). Column 8 ends at 5+30*9+1 =
        // 276.
        const int right = kMargin + kCellSize * (column + 1) + (column == kFaceColumns - 1 ? 1 : 0);
        m_cells.push_back(
            {index, RECT{kMargin + kCellSize * column, kMargin + kCellSize * row, right, kMargin + kCellSize * (row + 1)}});
    }
}

LRESULT CFaceDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The background is not erased, because OnPaint fills the whole client itself.
    if (message == WM_ERASEBKGND) return 1;
    return ClosingPopupDlg::WindowProc(message, wParam, lParam);
}

// The frames of the cells are drawn with the page: the hovered one
// highlighted, the others in the grid's own colour.
void CFaceDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    dc.Draw3dRect(&client, kFaceFrameColour, kFaceFrameColour);
    if (m_bmpGrid.GetSafeHandle())
        dc.DrawBitmap(m_bmpGrid, CRect(kMargin, kMargin, kMargin + kGridWidth, kMargin + kGridHeight),
                      CRect(0, 0, kGridWidth, kGridHeight));
    for (const Cell& cell : m_cells) {
        const COLORREF colour = cell.index == m_nHovered ? kHoverColour : kGridColour;
        dc.Draw3dRect(&cell.rectangle, colour, colour);
    }
}

void CFaceDlg::OnMouseMove(UINT flags, CPoint point) {
    for (const Cell& cell : m_cells) {
        // Only a move onto a different cell changes m_nHovered and repaints. Moving off the grid
        // keeps the last hovered cell.
        if (!CRect(cell.rectangle).PtInRect(point) || cell.index == m_nHovered) continue;
        m_nHovered = cell.index;
        Invalidate();
    }
    ClosingPopupDlg::OnMouseMove(flags, point);
}

void CFaceDlg::OnLButtonDown(UINT flags, CPoint point) {
    // Before the mouse has passed over any cell, a click only reaches the base class.
    if (m_nHovered >= 0) {
        m_pPage->InsertInputText(EmoticonTable::Codes[m_nHovered]);
        StartClosing(kCloseAfterClickMs);
    }
    ClosingPopupDlg::OnLButtonDown(flags, point);
}
