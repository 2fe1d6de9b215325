/*
 * Keeps one system menu per top-level window in a map keyed by handle; GetSystemMenu builds it
 * with the standard items on first use and Forget drops it. Open shows the menu of a window's
 * top-level parent and posts the chosen command back as WM_SYSCOMMAND.
 */
#include "SystemMenu.h"

#include <map>
#include <memory>

#include "CMenu.h"
#include "CWnd.h"
#include "HandleTable.h"
#include "WinApi.h"

namespace {

std::map<HWND, std::unique_ptr<CMenu>>& Menus() {
    static std::map<HWND, std::unique_ptr<CMenu>> menus;
    return menus;
}

std::unique_ptr<CMenu> StandardMenu(const CWnd& window) {
    auto menu = std::make_unique<CMenu>();
    menu->CreatePopupMenu();
    if (window.GetStyle() & WS_MINIMIZEBOX) menu->AppendMenu(MF_STRING, SC_MINIMIZE, L"最小化(&N)");
    menu->AppendMenu(MF_STRING, SC_CLOSE, L"关闭(&C)");
    return menu;
}

}  // namespace

HMENU GetSystemMenu(HWND handle, BOOL) {
    const CWnd* window = HandleTable::Find(handle);
    // Child windows and windows without WS_SYSMENU have no system menu.
    if (!window || (window->GetStyle() & (WS_CHILD | WS_SYSMENU)) != WS_SYSMENU) return nullptr;
    std::unique_ptr<CMenu>& menu = Menus()[handle];
    if (!menu) menu = StandardMenu(*window);
    return menu->m_hMenu;
}

bool SystemMenu::Open(HWND handle) {
    const CWnd* window = HandleTable::Find(handle);
    const CWnd* top = window ? window->GetTopLevelParent() : nullptr;
    CMenu* menu = top ? CMenu::FromHandle(GetSystemMenu(top->m_hWnd, FALSE)) : nullptr;
    if (!menu) return false;
    CRect place;
    top->GetWindowRect(&place);
    const HWND topHandle = top->m_hWnd;
    const UINT chosen = menu->TrackPopupMenu(TPM_RETURNCMD, place.left, place.top, HandleTable::Find(topHandle));
    // TPM_RETURNCMD makes TrackPopupMenu return the chosen item, 0 when the menu is dismissed;
    // posting delivers the command after the menu has closed.
    if (chosen != 0) ::PostMessage(topHandle, WM_SYSCOMMAND, chosen);
    return true;
}

void SystemMenu::Forget(HWND window) { Menus().erase(window); }
