#pragma once
// The skinned buttons every tree dialog lays the same way: minimise, maximise
// and close at the caption's right end, OK and Cancel centred on the bottom row.
#include "CDefaultButton.h"
#include "WinDefs.h"

class DialogButtons {
public:
    // In a client area `width` wide.
    static void LayCaptionButtons(int width, CDefaultButton& minimize, CDefaultButton& maximize, CDefaultButton& close);
    // In a client area `height` high, their texts in `textColour`.
    static void LayOkCancel(int height, COLORREF textColour, CDefaultButton& ok, CDefaultButton& cancel);
};
