/*
 * Keeps registered dialog templates in a map keyed by id. Registering an id again replaces the
 * earlier template, and Find returns a pointer into the map, or null.
 */
#include "DialogTemplate.h"

#include <map>

namespace {
std::map<UINT, DialogTemplate>& DialogsById() {
    static std::map<UINT, DialogTemplate> dialogs;
    return dialogs;
}
}  // namespace

bool DialogTemplates::Register(DialogTemplate dialogTemplate) {
    const UINT id = dialogTemplate.id;
    DialogsById()[id] = std::move(dialogTemplate);
    return true;
}

const DialogTemplate* DialogTemplates::Find(UINT id) {
    const auto it = DialogsById().find(id);
    return it == DialogsById().end() ? nullptr : &it->second;
}
