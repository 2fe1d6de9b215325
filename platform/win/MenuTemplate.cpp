#include "MenuTemplate.h"

#include <map>

namespace {

std::map<UINT, MenuTemplate>& Registry() {
    static std::map<UINT, MenuTemplate> registry;
    return registry;
}

}  // namespace

bool MenuTemplates::Register(MenuTemplate menu) {
    const UINT id = menu.id;
    Registry()[id] = std::move(menu);
    return true;
}

const MenuTemplate* MenuTemplates::Find(UINT id) {
    const auto it = Registry().find(id);
    return it == Registry().end() ? nullptr : &it->second;
}
