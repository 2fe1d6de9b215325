#pragma once
// A menu: items with a command id and a text, separators and sub-menus; an
// item may be checked or greyed. Menus live by handle, as on the system: a
// sub-menu belongs to the menu it was appended to (Detach its own CMenu), and
// a CMenu destroys the menu it holds when it goes.
//
// TrackPopupMenu shows a pop-up menu at a screen point until the user picks
// an item or dismisses it. With TPM_RETURNCMD it returns the chosen id (0
// for none); otherwise the choice is posted to the window as WM_COMMAND.
// Tests choose in place of the user with ChooseNext and read back what the
// last pop-up offered with LastShown.
#include <vector>

#include "CPoint.h"
#include "CString.h"
#include "WinDefs.h"

class CWnd;
class QMenu;

class CMenu {
public:
    CMenu() = default;
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }
    // The menu object of a handle, owned by the menu table: it does not
    // destroy the menu.
    static CMenu* FromHandle(HMENU menu);

    BOOL CreatePopupMenu();
    BOOL LoadMenu(UINT id);
    BOOL DestroyMenu();
    BOOL Attach(HMENU menu);
    HMENU Detach();

    // For MF_POPUP, id is the sub-menu's handle; it then belongs to this menu.
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);
    // The item at a position (MF_BYPOSITION) or with a command id takes new
    // flags, id and text.
    BOOL ModifyMenu(UINT item, UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);
    // Both return the item's earlier state, or (UINT)-1 when there is no such item.
    UINT CheckMenuItem(UINT item, UINT check);
    UINT EnableMenuItem(UINT item, UINT enable);
    UINT GetMenuState(UINT item, UINT flags) const;
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
    CMenu* GetSubMenu(int position) const;

    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* window, LPCRECT rect = nullptr);

    // --- For tests ---
    // The next pop-up menu returns this id at once, as if the user had
    // picked it (0: dismissed). An id the menu does not offer enabled
    // counts as dismissed.
    static void ChooseNext(UINT id);
    struct ShownItem {
        UINT id = 0;
        CString text;
        UINT state = 0;  // MF_CHECKED, MF_GRAYED, MF_SEPARATOR, MF_POPUP
        int depth = 0;   // 0 for the menu's own items, 1 inside a sub-menu, ...
    };
    struct Shown {
        std::vector<ShownItem> items;
        CPoint at;
        UINT flags = 0;
    };
    // What the last pop-up menu offered, depth first.
    static const Shown& LastShown();

private:
    UINT ChosenByUser(int x, int y) const;
    bool OwnsMenu() const { return m_hMenu && owns_; }

    bool owns_ = true;
};
