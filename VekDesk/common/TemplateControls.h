#pragma once
// Controls of the dialog templates that the tool windows declare: visible,
// placed by x, y, width and height in pixels, or left to the window to show
// and place once it is made.
#include "DialogTemplate.h"

class TemplateControls {
public:
    static RECT At(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }
    static ControlTemplate Control(int id, const wchar_t* className, RECT place, DWORD style, const wchar_t* text = L"") {
        return ControlTemplate{id, className, place, WS_VISIBLE | style, text};
    }
    static ControlTemplate Unplaced(int id, const wchar_t* className, DWORD style, const wchar_t* text = L"") {
        return ControlTemplate{id, className, RECT{0, 0, 0, 0}, style, text};
    }
};
