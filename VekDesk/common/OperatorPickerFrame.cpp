/*
 * Init resizes the dialog in place and gives the painter its frame bitmap; Paint then draws the
 * bitmap and the title, a one-pixel line at row 25 and the tree's border.
 */
#include "common/OperatorPickerFrame.h"

#include "CPaintDC.h"

namespace {

constexpr COLORREF kCaptionLineColour = 0xEAE5E6;

}  // namespace

void OperatorPickerFrame::Init(CDialog& dialog, CPaint& painter, int width, int height, const wchar_t* caption) {
    CRect window;
    dialog.GetWindowRect(&window);
    dialog.MoveWindow(window.left, window.top, width, height);
    dialog.SetWindowText(caption);
    painter.SetFrameBitmap(L"Skin\\Default\\BK_Window.bmp");
    painter.SetDlgMode(&dialog);
}

void OperatorPickerFrame::Paint(CDialog& dialog, const CPaint& painter) {
    CPaintDC dc(&dialog);
    CRect client;
    dialog.GetClientRect(&client);
    painter.DrawWindowBitmap(&dc, client);
    painter.DrawTitleText(&dc, &dialog);
    dc.FillSolidRect(1, 25, client.Width() - 2, 1, kCaptionLineColour);
    // The tree's frame starts at 8,25, ends 6 pixels short of the client's right edge and is 157
    // high.
    const CRect treeFrame(8, 25, 8 + client.Width() - 14, 25 + 157);
    dc.Draw3dRect(&treeFrame, BORDER_COLOUR, BORDER_COLOUR);
}
