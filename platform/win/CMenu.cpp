/*
 * Keeps every menu in one process-wide table keyed by handles made from a counter. Each entry
 * holds the menu's items and, once asked for, a CMenu view that does not own the menu. CMenu
 * methods find their handle in this table. A sub-menu is an item whose popup field is another
 * handle, so Destroy, FindItem, Record and Fill all recurse through popups. TrackPopupMenu records
 * what the menu offers for LastShown, then takes a queued test choice if one waits, or otherwise
 * shows a QMenu built from the table, and returns the chosen id or posts it as WM_COMMAND.
 */
#include "CMenu.h"

#include <deque>
#include <map>
#include <memory>

#include <QAction>
#include <QMenu>

#include "CWnd.h"
#include "MenuTemplate.h"

namespace {

// The state bits that GetMenuState, Record and the QMenu build read from an item.
constexpr UINT kStateFlags = MF_CHECKED | MF_GRAYED | MF_DISABLED;
constexpr UINT kNotFound = static_cast<UINT>(-1);

struct MenuItem {
    UINT id = 0;
    UINT flags = 0;
    CString text;
    HMENU popup = nullptr;
};

struct MenuNode {
    std::vector<MenuItem> items;
    std::unique_ptr<CMenu> view;
};

std::map<HMENU, MenuNode>& Menus() {
    // A function-local static, built on first use, so namespace-scope code can reach the table at
    // any time.
    static std::map<HMENU, MenuNode> menus;
    return menus;
}

HMENU NewMenu() {
    static std::uintptr_t next = 1;
    // Handles count up from 1 and are never reused, so a handle is never null and a destroyed
    // handle never comes back as a new menu.
    const HMENU menu = reinterpret_cast<HMENU>(next++);
    Menus()[menu];
    return menu;
}

void Destroy(HMENU menu) {
    const auto it = Menus().find(menu);
    if (it == Menus().end()) return;
    // Sub-menus go first, depth first. A null popup is not in the table and returns at once.
    // Erasing the entry also deletes its view, which does not own the menu, so that delete
    // destroys nothing again.
    for (const MenuItem& item : it->second.items) Destroy(item.popup);
    Menus().erase(menu);
}

std::vector<MenuItem>* ItemsOf(HMENU menu) {
    const auto it = Menus().find(menu);
    return it == Menus().end() ? nullptr : &it->second.items;
}

// By position, or by command id anywhere below the menu.
MenuItem* FindItem(HMENU menu, UINT item, UINT flags) {
    // By position, an out-of-range index gives null. By command, the search is depth first: a
    // plain item at one level matches before anything inside a later sub-menu, the first match
    // wins among duplicates, and popup and separator items never match an id.
    std::vector<MenuItem>* items = ItemsOf(menu);
    if (!items) return nullptr;
    if (flags & MF_BYPOSITION) return item < items->size() ? &(*items)[item] : nullptr;
    for (MenuItem& entry : *items) {
        if (!entry.popup && !(entry.flags & MF_SEPARATOR) && entry.id == item) return &entry;
        if (MenuItem* inner = entry.popup ? FindItem(entry.popup, item, flags) : nullptr) return inner;
    }
    return nullptr;
}

MenuItem ItemFrom(UINT flags, UINT_PTR id, LPCTSTR text) {
    MenuItem item;
    // MF_BYPOSITION only says how an item was addressed, so it is not stored as state.
    item.flags = flags & ~MF_BYPOSITION;
    item.text = text ? text : L"";
    // For a popup, id is the sub-menu handle and the command id stays 0.
    if (flags & MF_POPUP) item.popup = reinterpret_cast<HMENU>(id);
    else item.id = static_cast<UINT>(id);
    return item;
}

HMENU FromTemplate(const std::vector<MenuTemplateItem>& items) {
    const HMENU menu = NewMenu();
    for (const MenuTemplateItem& entry : items) {
        // A template entry with an empty popup list becomes a plain command item with its own id.
        // A non-empty one is built first, so children exist before the item that refers to them.
        const HMENU popup = entry.popup.empty() ? nullptr : FromTemplate(entry.popup);
        const UINT_PTR id = popup ? reinterpret_cast<UINT_PTR>(popup) : entry.id;
        ItemsOf(menu)->push_back(ItemFrom(entry.flags | (popup ? MF_POPUP : 0), id, entry.text.c_str()));
    }
    return menu;
}

// A sub-menu destroyed by its own CMenu leaves an empty item behind.
const std::vector<MenuItem>& ItemsOrNone(HMENU menu) {
    // A handle no longer in the table reads as an empty list, so Record and Fill skip it without
    // failing.
    static const std::vector<MenuItem> none;
    const std::vector<MenuItem>* items = ItemsOf(menu);
    return items ? *items : none;
}

void Record(HMENU menu, int depth, std::vector<CMenu::ShownItem>& shown) {
    for (const MenuItem& item : ItemsOrNone(menu)) {
        // Each item is followed at once by the contents of its sub-menu, one level deeper.
        shown.push_back({item.id, item.text, item.flags & (kStateFlags | MF_SEPARATOR | MF_POPUP), depth});
        if (item.popup) Record(item.popup, depth + 1, shown);
    }
}

bool Offers(HMENU menu, UINT id) {
    const MenuItem* item = FindItem(menu, id, MF_BYCOMMAND);
    // Only an item found by command id and neither greyed nor disabled counts. A popup or
    // separator never does.
    return item && !(item->flags & (MF_GRAYED | MF_DISABLED));
}

void Fill(QMenu& shown, HMENU menu) {
    for (const MenuItem& item : ItemsOrNone(menu)) {
        if (item.flags & MF_SEPARATOR) {
            shown.addSeparator();
            continue;
        }
        const QString text = QString::fromStdWString(item.text.str());
        if (item.popup) {
            Fill(*shown.addMenu(text), item.popup);
            continue;
        }
        QAction* action = shown.addAction(text);
        // The command id rides on the action, so exec's result gives it back.
        action->setData(item.id);
        action->setCheckable(item.flags & MF_CHECKED);
        action->setChecked(item.flags & MF_CHECKED);
        action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    }
}

std::deque<UINT>& Choices() {
    // Test choices, used first in, first out: one choice per TrackPopupMenu.
    static std::deque<UINT> choices;
    return choices;
}

CMenu::Shown& LastShownMenu() {
    // Overwritten by every TrackPopupMenu, so it describes only the latest pop-up.
    static CMenu::Shown shown;
    return shown;
}

}  // namespace

CMenu::~CMenu() {
    // Views made by FromHandle do not own their menu, so only owning CMenus destroy it.
    if (OwnsMenu()) DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu) {
    const auto it = Menus().find(menu);
    if (it == Menus().end()) return nullptr;
    // One view per handle, made on first request and kept in the table until the menu is
    // destroyed. An unknown handle gives null.
    if (!it->second.view) {
        it->second.view = std::make_unique<CMenu>();
        it->second.view->m_hMenu = menu;
        it->second.view->owns_ = false;
    }
    return it->second.view.get();
}

BOOL CMenu::CreatePopupMenu() {
    // A CMenu that already holds a menu fails, and its handle is left untouched.
    if (m_hMenu) return FALSE;
    m_hMenu = NewMenu();
    return TRUE;
}

BOOL CMenu::LoadMenu(UINT id) {
    const MenuTemplate* menu = MenuTemplates::Find(id);
    if (m_hMenu || !menu) return FALSE;
    m_hMenu = FromTemplate(menu->items);
    return TRUE;
}

BOOL CMenu::DestroyMenu() {
    // A view from FromHandle returns FALSE and destroys nothing. Otherwise the handle is dropped
    // and the menu and its sub-menus leave the table.
    if (!OwnsMenu()) return FALSE;
    Destroy(Detach());
    return TRUE;
}

BOOL CMenu::Attach(HMENU menu) {
    // Only a handle still in the table can be attached, and attaching makes this CMenu its owner.
    if (m_hMenu || !ItemsOf(menu)) return FALSE;
    m_hMenu = menu;
    owns_ = true;
    return TRUE;
}

HMENU CMenu::Detach() {
    // owns_ is left as it is and nothing is destroyed; the caller or a parent menu now answers for
    // the handle.
    const HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCTSTR text) {
    std::vector<MenuItem>* items = ItemsOf(m_hMenu);
    // A popup handle must still be in the table. The appended item then owns that sub-menu, and
    // Destroy on this menu will destroy it too.
    if (!items || ((flags & MF_POPUP) && !ItemsOf(reinterpret_cast<HMENU>(id)))) return FALSE;
    items->push_back(ItemFrom(flags, id, text));
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT item, UINT flags, UINT_PTR id, LPCTSTR text) {
    MenuItem* entry = FindItem(m_hMenu, item, flags);
    // The same flags pick the item and shape its replacement, so MF_BYPOSITION addresses by
    // position here as well.
    if (!entry || ((flags & MF_POPUP) && !ItemsOf(reinterpret_cast<HMENU>(id)))) return FALSE;
    // The sub-menu the item held is destroyed unless the same handle is given again.
    if (entry->popup != reinterpret_cast<HMENU>(id)) Destroy(entry->popup);
    *entry = ItemFrom(flags, id, text);
    return TRUE;
}

UINT CMenu::CheckMenuItem(UINT item, UINT check) {
    // check carries MF_BYPOSITION for the lookup as well as the new MF_CHECKED bit.
    MenuItem* entry = FindItem(m_hMenu, item, check);
    if (!entry) return kNotFound;
    const UINT before = entry->flags & MF_CHECKED;
    entry->flags = (entry->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return before;
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable) {
    MenuItem* entry = FindItem(m_hMenu, item, enable);
    if (!entry) return kNotFound;
    const UINT before = entry->flags & (MF_GRAYED | MF_DISABLED);
    // Only MF_GRAYED and MF_DISABLED are replaced; MF_ENABLED, which sets neither, clears both.
    entry->flags = (entry->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return before;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
    const MenuItem* entry = FindItem(m_hMenu, item, flags);
    return entry ? entry->flags & (kStateFlags | MF_SEPARATOR | MF_POPUP) : kNotFound;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
    const MenuItem* entry = FindItem(m_hMenu, item, flags);
    text = entry ? entry->text : CString();
    return text.GetLength();
}

int CMenu::GetMenuItemCount() const {
    const std::vector<MenuItem>* items = ItemsOf(m_hMenu);
    // -1 marks a handle not in the table, as against 0 for an empty menu.
    return items ? static_cast<int>(items->size()) : -1;
}

UINT CMenu::GetMenuItemID(int position) const {
    const MenuItem* entry = position >= 0 ? FindItem(m_hMenu, static_cast<UINT>(position), MF_BYPOSITION) : nullptr;
    if (!entry || entry->popup) return kNotFound;
    // A separator gives 0 and a popup gives (UINT)-1, so only command items return their id.
    return entry->flags & MF_SEPARATOR ? 0 : entry->id;
}

CMenu* CMenu::GetSubMenu(int position) const {
    const MenuItem* entry = position >= 0 ? FindItem(m_hMenu, static_cast<UINT>(position), MF_BYPOSITION) : nullptr;
    return entry && entry->popup ? FromHandle(entry->popup) : nullptr;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* window, LPCRECT) {
    if (!ItemsOf(m_hMenu)) return FALSE;
    Shown& shown = LastShownMenu();
    // Record runs before the choice, so LastShown holds the offer even when a queued choice skips
    // showing the menu.
    shown = Shown{{}, CPoint(x, y), flags};
    Record(m_hMenu, 0, shown.items);
    const UINT chosen = ChosenByUser(x, y);
    // With TPM_RETURNCMD the id itself is returned, 0 when dismissed.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    // Nothing is posted when no item is chosen, when there is no window, or with TPM_NONOTIFY.
    // TRUE is returned even when the menu is dismissed.
    if (chosen && window && !(flags & TPM_NONOTIFY)) window->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    return TRUE;
}

UINT CMenu::ChosenByUser(int x, int y) const {
    // A queued choice is used up even when the menu does not offer it enabled; it then counts as
    // dismissed.
    if (!Choices().empty()) {
        const UINT id = Choices().front();
        Choices().pop_front();
        return Offers(m_hMenu, id) ? id : 0;
    }
    QMenu shown;
    Fill(shown, m_hMenu);
    // exec blocks until the user picks or dismisses. A null action means dismissed, giving 0.
    const QAction* action = shown.exec(QPoint(x, y));
    return action ? action->data().toUInt() : 0;
}

void CMenu::ChooseNext(UINT id) { Choices().push_back(id); }

const CMenu::Shown& CMenu::LastShown() { return LastShownMenu(); }
