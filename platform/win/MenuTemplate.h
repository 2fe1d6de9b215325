#pragma once
// Menus declared by number, as resource menus are: each deliverable
// registers the menus it loads with CMenu::LoadMenu.
#include <string>
#include <vector>

#include "WinDefs.h"

struct MenuTemplateItem {
    UINT id = 0;
    std::wstring text;
    UINT flags = MF_STRING;
    std::vector<MenuTemplateItem> popup;
};

struct MenuTemplate {
    UINT id = 0;
    std::vector<MenuTemplateItem> items;
};

class MenuTemplates {
public:
    // Returns true so that a source file can register at load time.
    static bool Register(MenuTemplate menu);
    static const MenuTemplate* Find(UINT id);
};
