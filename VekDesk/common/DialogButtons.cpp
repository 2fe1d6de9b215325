/*
 * Places, skins, tips and gives the hand cursor to the caption buttons and the OK/Cancel pair, at
 * fixed offsets measured against the client size.
 */
#include "common/DialogButtons.h"

#include "WinApi.h"

namespace {

HCURSOR Hand() { return LoadCursor(nullptr, IDC_HAND); }

}  // namespace

void DialogButtons::LayCaptionButtons(int width, CDefaultButton& minimize, CDefaultButton& maximize,
                                      CDefaultButton& close) {
    struct CaptionButton {
        CDefaultButton& button;
        int fromRight;
        const wchar_t* skin;
        const wchar_t* tip;
    };
    // Each caption button is 12x11 at row 8, its left edge fromRight pixels short of the width: in
    // a 400-wide area, close sits at 380, maximise at 360 and minimise at 340.
    for (const CaptionButton& b : {CaptionButton{minimize, 60, L"butMin", L"最小化"},
                                   CaptionButton{maximize, 40, L"butMax", L"最大化"},
                                   CaptionButton{close, 20, L"butClose", L"关闭"}}) {
        b.button.MoveWindow(width - b.fromRight, 8, 12, 11);
        b.button.SetSkin(b.skin);
        b.button.SetToolTipText(b.tip);
        b.button.SetCursor(Hand());
    }
}

void DialogButtons::LayOkCancel(int height, COLORREF textColour, CDefaultButton& ok, CDefaultButton& cancel) {
    // Both buttons are 71x26 with tops 36 above the bottom; their left edges are fixed and do not
    // follow the width.
    for (auto [button, left] : {std::pair{&ok, 144}, std::pair{&cancel, 236}}) {
        button->MoveWindow(left, height - 36, 71, 26);
        button->SetSkin(L"butDefault");
        button->SetTextColor(textColour);
        button->SetCursor(Hand());
    }
}
