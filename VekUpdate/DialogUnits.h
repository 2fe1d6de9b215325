#pragma once
// The updater's dialogs are laid out in dialog units of their font, 6 x 13
// base units: a unit is 1.5 pixels across and 1.625 down.
#include "WinDefs.h"

inline RECT FromDialogUnits(int x, int y, int width, int height) {
    return RECT{x * 3 / 2, y * 13 / 8, (x + width) * 3 / 2, (y + height) * 13 / 8};
}
