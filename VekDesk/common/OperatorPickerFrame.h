#pragma once
// The frame both operator pickers (the group panel and the hand-over dialog)
// share: their size and caption at start, and the skinned frame with its
// caption text, a line under the caption and a border round the tree.
#include "CDialog.h"
#include "CPaint.h"

class OperatorPickerFrame {
public:
    // The tree's border, and the picker's edit boxes'.
    static constexpr COLORREF BORDER_COLOUR = 0xB8AEA7;

    // Sizes `dialog` where it stands, sets its caption and gives `painter` the frame.
    static void Init(CDialog& dialog, CPaint& painter, int width, int height, const wchar_t* caption);
    static void Paint(CDialog& dialog, const CPaint& painter);
};
