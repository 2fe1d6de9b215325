#include "DialogTemplate.h"

#include <map>

namespace {
std::map<UINT, DialogTemplate>& Registry() {
    static std::map<UINT, DialogTemplate> registry;
    return registry;
}
}  // namespace

bool DialogTemplates::Register(DialogTemplate dialogTemplate) {
    const UINT id = dialogTemplate.id;
    Registry()[id] = std::move(dialogTemplate);
    return true;
}

const DialogTemplate* DialogTemplates::Find(UINT id) {
    const auto it = Registry().find(id);
    return it == Registry().end() ? nullptr : &it->second;
}
