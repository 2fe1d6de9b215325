#pragma once
// Dialog templates: what a resource script held for each dialog. Each dialog
// class declares its template in its own source file and registers it under
// its numeric id; CDialog builds the window and its controls from it.
#include <string>
#include <vector>

#include "WinDefs.h"

struct ControlTemplate {
    int id = 0;
    // The window class, as in a resource script: "Button", "Static", "Edit",
    // "ListBox", "ComboBox", "msctls_progress32", or one a library registered.
    std::wstring className;
    RECT rect{};
    DWORD style = 0;
    std::wstring text;
};

struct DialogTemplate {
    UINT id = 0;
    int width = 0;
    int height = 0;
    DWORD style = WS_POPUP;
    DWORD exStyle = 0;
    std::wstring caption;
    std::vector<ControlTemplate> controls;
};

// Dialog style bits that change how the dialog is made.
constexpr DWORD DS_CENTER = 0x0800;

class DialogTemplates {
public:
    // Returns true so that a source file can register at load time.
    static bool Register(DialogTemplate dialogTemplate);
    static const DialogTemplate* Find(UINT id);
};
