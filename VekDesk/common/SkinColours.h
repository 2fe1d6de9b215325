#pragma once
// Colours that the skin gives alike to many windows.
#include "WinDefs.h"

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
// The dark grey of the text on the skinned push buttons.
inline constexpr COLORREF kButtonTextColour = 0x4D4D4D;
