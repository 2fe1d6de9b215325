#include "HotKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <vector>

#include "MessageLoop.h"
#include "WinApi.h"

namespace {

struct HotKey {
    HWND window;
    int id;
    UINT modifiers;
    UINT key;
};

UINT ModifiersOf(Qt::KeyboardModifiers modifiers) {
    UINT mods = 0;
    if (modifiers & Qt::AltModifier) mods |= MOD_ALT;
    if (modifiers & Qt::ControlModifier) mods |= MOD_CONTROL;
    if (modifiers & Qt::ShiftModifier) mods |= MOD_SHIFT;
    return mods;
}

class HotKeyFilter : public QObject {
public:
    static HotKeyFilter& Instance() {
        static HotKeyFilter* filter = new HotKeyFilter;
        return *filter;
    }
    // Windows that went give their keys back.
    void Forget() {
        keys_.erase(std::remove_if(keys_.begin(), keys_.end(), [](const HotKey& k) { return !IsWindow(k.window); }),
                    keys_.end());
    }
    std::vector<HotKey>& Keys() { return keys_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const UINT mods = ModifiersOf(key->modifiers());
        const UINT virtualKey = MessageLoop::VirtualKey(key);
        Forget();
        for (const HotKey& hot : keys_) {
            if (hot.modifiers != mods || hot.key != virtualKey) continue;
            PostMessage(hot.window, WM_HOTKEY, static_cast<WPARAM>(hot.id), MAKELPARAM(mods, virtualKey));
            return true;
        }
        return false;
    }

private:
    HotKeyFilter() {
        if (qApp) qApp->installEventFilter(this);
    }
    std::vector<HotKey> keys_;
};

}  // namespace

BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey) {
    if (!IsWindow(window)) return FALSE;
    HotKeyFilter& filter = HotKeyFilter::Instance();
    filter.Forget();
    std::vector<HotKey>& keys = filter.Keys();
    const bool taken = std::any_of(keys.begin(), keys.end(), [&](const HotKey& k) {
        return (k.modifiers == modifiers && k.key == virtualKey) || (k.window == window && k.id == id);
    });
    if (taken) return FALSE;
    keys.push_back(HotKey{window, id, modifiers, virtualKey});
    return TRUE;
}

BOOL UnregisterHotKey(HWND window, int id) {
    std::vector<HotKey>& keys = HotKeyFilter::Instance().Keys();
    const auto gone = std::remove_if(keys.begin(), keys.end(), [&](const HotKey& k) { return k.window == window && k.id == id; });
    const bool found = gone != keys.end();
    keys.erase(gone, keys.end());
    return found ? TRUE : FALSE;
}
