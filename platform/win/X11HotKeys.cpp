/*
 * Registers system-wide hot keys on X11 and reports their presses. Instance builds a single
 * grabber on the Qt application's xcb connection and installs it as a native event filter. Grab
 * turns MOD_ modifiers and a virtual key into an xcb modifier mask and key code, grabs that key on
 * the root window once per lock state, and records it in grabbed_. nativeEventFilter matches
 * root-window key events against grabbed_ and calls the press handler. Ungrab finds the entry by
 * modifiers and virtual key, then releases every lock-state grab.
 */
#include "X11HotKeys.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

#include "HotKeys.h"

namespace {

// Num Lock is the second modifier on every X server we run on.
constexpr std::uint16_t kNumLock = XCB_MOD_MASK_2;
// The four combinations of Caps Lock and Num Lock; each is ORed into the grab mask so the key
// fires whatever lock is on.
constexpr std::uint16_t kLockStates[] = {0, XCB_MOD_MASK_LOCK, kNumLock, XCB_MOD_MASK_LOCK | kNumLock};
// The only state bits the filter compares, which strips the lock bits so an event under any lock
// state matches the grabbed mask.
constexpr std::uint16_t kKeyModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
constexpr std::uint32_t kNoSymbol = 0;
constexpr UINT kVirtualF1 = 0x70;
constexpr UINT kVirtualF24 = 0x87;
constexpr std::uint32_t kKeySymF1 = 0xFFBE;

template <class T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

std::uint16_t KeyMaskOf(UINT modifiers) {
    std::uint16_t mask = 0;
    if (modifiers & MOD_SHIFT) mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & MOD_CONTROL) mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & MOD_ALT) mask |= XCB_MOD_MASK_1;
    return mask;
}

// Letters by their lower-case symbol, digits and F1-F24; nothing else is
// asked for.
std::uint32_t KeySymOf(UINT virtualKey) {
    // Letters map to their lower-case symbol, so 'Q' gives 'q'.
    if (virtualKey >= 'A' && virtualKey <= 'Z') return virtualKey - 'A' + 'a';
    if (virtualKey >= '0' && virtualKey <= '9') return virtualKey;
    // Function keys keep their offset: kVirtualF1 + 2 gives kKeySymF1 + 2.
    if (virtualKey >= kVirtualF1 && virtualKey <= kVirtualF24) return kKeySymF1 + (virtualKey - kVirtualF1);
    return kNoSymbol;
}

}  // namespace

X11HotKeys* X11HotKeys::Instance() {
    // The static runs the lambda once; a null result stays, so later calls on a non-X11
    // application return null without retrying.
    static X11HotKeys* instance = [] () -> X11HotKeys* {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection) return nullptr;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        if (!screen) return nullptr;
        auto* grabber = new X11HotKeys(connection, screen->root);
        qGuiApp->installNativeEventFilter(grabber);
        return grabber;
    }();
    return instance;
}

X11HotKeys::X11HotKeys(xcb_connection_t* connection, std::uint32_t root) : connection_(connection), root_(root) {}

bool X11HotKeys::Grab(UINT modifiers, UINT virtualKey) {
    const std::uint8_t keyCode = KeyCodeOf(virtualKey);
    if (keyCode == 0) return false;
    const std::uint16_t keyMask = KeyMaskOf(modifiers);
    // A failed grab records nothing, so grabbed_ holds only keys grabbed in every lock state.
    if (!GrabEachLockState(keyCode, keyMask)) return false;
    grabbed_.push_back(Grabbed{modifiers, virtualKey, keyCode, keyMask});
    return true;
}

void X11HotKeys::Ungrab(UINT modifiers, UINT virtualKey) {
    for (auto it = grabbed_.begin(); it != grabbed_.end(); ++it) {
        if (it->modifiers != modifiers || it->virtualKey != virtualKey) continue;
        UngrabEachLockState(it->keyCode, it->keyMask);
        // The return right after erase keeps the invalidated iterator from being used; only the
        // first matching entry goes.
        grabbed_.erase(it);
        return;
    }
}

// A key held by another program answers the grab with an access error; what
// this grab took until then is given back.
bool X11HotKeys::GrabEachLockState(std::uint8_t keyCode, std::uint16_t keyMask) {
    for (std::uint16_t lock : kLockStates) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(connection_, 0, root_, keyMask | lock, keyCode,
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // The checked request lets xcb_request_check wait for the server's answer, so the access
        // error shows here; the unique_ptr frees the error.
        if (XcbReply<xcb_generic_error_t> error{xcb_request_check(connection_, cookie), &std::free}; !error) continue;
        UngrabEachLockState(keyCode, keyMask);
        return false;
    }
    return true;
}

// Ungrabbing a state this program never grabbed changes nothing. The round
// trip at the end makes the key free for others when this returns.
void X11HotKeys::UngrabEachLockState(std::uint8_t keyCode, std::uint16_t keyMask) {
    for (std::uint16_t lock : kLockStates) xcb_ungrab_key(connection_, keyCode, root_, keyMask | lock);
    // The reply to this request can only come after the ungrabs are processed; it is freed unread.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

std::uint8_t X11HotKeys::KeyCodeOf(UINT virtualKey) const {
    const std::uint32_t keySym = KeySymOf(virtualKey);
    return keySym == kNoSymbol ? 0 : FindKeyCode(connection_, keySym);
}

std::uint8_t X11HotKeys::FindKeyCode(xcb_connection_t* connection, std::uint32_t keySym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Key codes in the server's range, inclusive: minimum 8 and maximum 255 give 248.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    XcbReply<xcb_get_keyboard_mapping_reply_t> mapping{
        xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr),
        &std::free};
    if (!mapping) return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeyCode = mapping->keysyms_per_keycode;
    for (int index = 0; index < count * perKeyCode; ++index) {
        // The mapping holds perKeyCode symbols per key code in a row; with 7 per key code, index
        // 15 lies in row 2, giving min_keycode + 2. The first match wins.
        if (symbols[index] == keySym) return static_cast<std::uint8_t>(setup->min_keycode + index / perKeyCode);
    }
    return 0;
}

bool X11HotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is cleared before the type is
    // compared.
    const std::uint8_t type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    if (key->event != root_) return false;
    for (const Grabbed& grabbed : grabbed_) {
        // A matching release is consumed too, but only a press calls the handler.
        if (key->detail != grabbed.keyCode || (key->state & kKeyModifiers) != grabbed.keyMask) continue;
        if (type == XCB_KEY_PRESS && onPress_) onPress_(grabbed.modifiers, grabbed.virtualKey);
        return true;
    }
    return false;
}
