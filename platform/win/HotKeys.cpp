/*
 * Provides hot keys through a process-wide list of registrations and the X11 grabber.
 * RegisterHotKey refuses a combination that is already held and a window-and-id pair that is
 * already used. Otherwise it grabs the key and records it. Each grabbed press is posted as
 * WM_HOTKEY to the window that holds the combination. A key goes back through UnregisterHotKey,
 * when the window's widget is destroyed, or when a later registration finds the window no longer
 * valid.
 */
#include "HotKeys.h"

#include <QObject>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "CWnd.h"
#include "WinApi.h"
#include "X11HotKeys.h"

namespace {

struct HotKey {
    HWND window;
    int id;
    UINT modifiers;
    UINT key;
};

std::vector<HotKey>& Registered() {
    static std::vector<HotKey> keys;
    return keys;
}

void DeliverPress(UINT modifiers, UINT virtualKey) {
    for (const HotKey& hot : Registered()) {
        // Registration keeps each combination unique, so the first match is the only one.
        if (hot.modifiers != modifiers || hot.key != virtualKey) continue;
        // MAKELPARAM puts the modifiers in the low word of lParam and the key in the high word.
        PostMessage(hot.window, WM_HOTKEY, static_cast<WPARAM>(hot.id), MAKELPARAM(modifiers, virtualKey));
        return;
    }
}

X11HotKeys* Grabber() {
    X11HotKeys* grabber = X11HotKeys::Instance();
    // The press handler is set again on each call; with no grabber the caller gets null and the
    // registration fails.
    if (grabber) grabber->SetPressHandler(DeliverPress);
    return grabber;
}

// A destroyed window no longer unregisters: its widget's end gives the key back.
void ReleaseWithWindow(HWND window, int id) {
    CWnd* owner = CWnd::FromHandlePermanent(window);
    QWidget* widget = owner ? owner->GetWidget() : nullptr;
    // The lambda keeps the handle and id rather than the window object. If the key was already
    // given back, this later UnregisterHotKey finds nothing and returns FALSE.
    if (widget) QObject::connect(widget, &QObject::destroyed, [window, id] { UnregisterHotKey(window, id); });
}

std::vector<HotKey>::iterator GiveBack(std::vector<HotKey>::iterator hot) {
    // The key is ungrabbed while the iterator still points at the entry; erase then returns the
    // iterator after it.
    if (X11HotKeys* grabber = X11HotKeys::Instance()) grabber->Ungrab(hot->modifiers, hot->key);
    return Registered().erase(hot);
}

// A window's widget goes only once the event loop runs again; until then the
// keys of a window already destroyed are given back here, so they can be
// registered again at once.
void ReleaseKeysOfDestroyedWindows() {
    std::vector<HotKey>& keys = Registered();
    // The loop steps past live windows only; after each erase it goes on from the iterator that
    // GiveBack returns.
    for (auto hot = keys.begin(); hot != keys.end();) hot = IsWindow(hot->window) ? hot + 1 : GiveBack(hot);
}

}  // namespace

BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey) {
    if (!IsWindow(window)) return FALSE;
    // Runs first, so a combination still held by a destroyed window counts as free.
    ReleaseKeysOfDestroyedWindows();
    std::vector<HotKey>& keys = Registered();
    const bool taken = std::any_of(keys.begin(), keys.end(), [&](const HotKey& k) {
        return (k.modifiers == modifiers && k.key == virtualKey) || (k.window == window && k.id == id);
    });
    // A taken combination never reaches the grabber.
    X11HotKeys* grabber = taken ? nullptr : Grabber();
    if (!grabber || !grabber->Grab(modifiers, virtualKey)) return FALSE;
    keys.push_back(HotKey{window, id, modifiers, virtualKey});
    ReleaseWithWindow(window, id);
    return TRUE;
}

BOOL UnregisterHotKey(HWND window, int id) {
    std::vector<HotKey>& keys = Registered();
    const auto found = std::find_if(keys.begin(), keys.end(), [&](const HotKey& k) { return k.window == window && k.id == id; });
    if (found == keys.end()) return FALSE;
    GiveBack(found);
    return TRUE;
}
