#pragma once
// Makes the tool window that a bus message asks for when no open window took
// the message: each on the desktop, deleting itself once closed. Shared by
// both main-window forms.
#include "WinDefs.h"

class CMsg;

class ToolWindowOpener {
public:
    // True when `message` opens a tool window (made, or refused and logged).
    // `bus` sends what the new window needs next: the options window's page
    // comes as the same message again, the SMS window's details are asked of
    // the server.
    static bool Open(UINT message, WPARAM wParam, LPARAM lParam, CMsg& bus);

private:
    template <typename Window>
    static Window* Make();
    static void OpenSystemSet(WPARAM page, LPARAM lParam, CMsg& bus);
    static void OpenChatManager(WPARAM peer);
    static void OpenBulletins(WPARAM bulletinId, LPARAM recipient);

    // While the options window's page travels the bus, the message must not
    // make a second window.
    static bool broadcastingSystemSet_;
};
