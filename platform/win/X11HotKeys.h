#pragma once
// System-wide keys on X11: a passive grab of the key on the root window, with
// and without Num Lock and Caps Lock, so the key reaches this program
// wherever the keyboard focus is. Only where the application runs on X11.
#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>
#include <vector>

#include "WinDefs.h"

struct xcb_connection_t;

class X11HotKeys : public QAbstractNativeEventFilter {
public:
    // Told of each press of a grabbed key: its MOD_ modifiers and virtual key.
    using PressHandler = std::function<void(UINT modifiers, UINT virtualKey)>;

    // The grabber of the application's X11 connection; null where the
    // application does not run on X11.
    static X11HotKeys* Instance();

    void SetPressHandler(PressHandler handler) { onPress_ = std::move(handler); }
    // False when the key has no key code here, or another program holds it.
    bool Grab(UINT modifiers, UINT virtualKey);
    void Ungrab(UINT modifiers, UINT virtualKey);

    // The key code that gives the key symbol on the connection's keyboard; 0
    // for none.
    static std::uint8_t FindKeyCode(xcb_connection_t* connection, std::uint32_t keySym);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grabbed {
        UINT modifiers;
        UINT virtualKey;
        std::uint8_t keyCode;
        std::uint16_t keyMask;
    };

    X11HotKeys(xcb_connection_t* connection, std::uint32_t root);
    std::uint8_t KeyCodeOf(UINT virtualKey) const;
    bool GrabEachLockState(std::uint8_t keyCode, std::uint16_t keyMask);
    void UngrabEachLockState(std::uint8_t keyCode, std::uint16_t keyMask);

    xcb_connection_t* connection_;
    std::uint32_t root_;
    std::vector<Grabbed> grabbed_;
    PressHandler onPress_;
};
