/*
 * Keeps registered menu templates in a map made on first use. Registering an id again replaces the
 * earlier menu, and Find returns a pointer into the map, or null.
 */
#include "MenuTemplate.h"

#include <map>

namespace {

std::map<UINT, MenuTemplate>& MenusById() {
    static std::map<UINT, MenuTemplate> menus;
    return menus;
}

}  // namespace

bool MenuTemplates::Register(MenuTemplate menu) {
    const UINT id = menu.id;
    MenusById()[id] = std::move(menu);
    return true;
}

const MenuTemplate* MenuTemplates::Find(UINT id) {
    const auto it = MenusById().find(id);
    return it == MenusById().end() ? nullptr : &it->second;
}
