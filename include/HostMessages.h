#pragma once
// What the login and main windows send the host program's window, besides
// WM_CLOSE, which ends the program.
#include "WinDefs.h"

// wParam: own state (0 while logging in); lParam: CString* status text, valid
// during the call only.
constexpr UINT WM_STATE_TEXT = 0x534;

// The operator confirmed the classic form; wParam 0, lParam 0.
constexpr UINT WM_SWITCH_TO_CLASSIC = 0x4F5;
// To the host: the main menu button (0, 0). From the host: wParam a bus
// message number that the main window broadcasts with 0, 0.
constexpr UINT WM_MENU_COMMAND = 0x53C;
// wParam: the peer record (strPeerInfo*) with news in its conversation.
constexpr UINT WM_PEER_ACTIVITY = 0x54B;
// wParam: the peer record whose input box got the focus; posted.
constexpr UINT WM_PEER_FOCUSED = 0x54C;
// The classic form asks for the tabbed one; posted, wParam 1, lParam 0. The
// classic form destroys itself next.
constexpr UINT WM_SWITCH_TO_INTEGRATED = 0x538;
// The classic form's mode button; wParam 0, lParam 0.
constexpr UINT WM_INTEGRATED_MODE = 0x53D;
// The classic form refused WM_CLOSE while conversations are open; 0, 0.
constexpr UINT WM_CLOSE_REFUSED = 0x540;
// The main window did not get its logon reply and has told the operator; the
// host closes it and logs on again through the login window. wParam 0, lParam 0.
constexpr UINT WM_LOGON_AGAIN = 0x541;
// The client ends: the host leaves the server, so that the server takes the
// operator as gone and sends him nothing more, and returns once the server
// closed the link (what it sent until then waits in the link for the pump),
// or after a few seconds. Sent again while the host waits, it waits no more.
// wParam 0, lParam 0.
constexpr UINT WM_LEAVE_SERVER = 0x544;
