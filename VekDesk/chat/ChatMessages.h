#pragma once
// Window messages of the chat page.
#include <cstdint>
#include <string_view>

#include "WinDefs.h"

// wParam: const strReceivedLine*.
constexpr UINT WM_SHOW_RECEIVED = 0x4D0;
// Posted by the page to itself: arrange the tool buttons for the peer's kind.
constexpr UINT WM_LAYOUT_TOOLS = 0x533;

// A file control frame of the page's peer: wParam const CFrameReader*.
constexpr UINT WM_FILE_CONTROL = 0x4D2;
// From the file panel: wParam 1 shows the file strip, 0 hides it.
constexpr UINT WM_FILE_PANEL = 0x4D7;
// To the page: a received picture (wParam: const CStringW* path). To the
// panel: wParam 0 stops the transfer.
constexpr UINT WM_FILE_FINISHED = 0x7E8;
// From the file panel on the component's notice; nothing takes it.
constexpr UINT WM_FILE_NOTICE = 0x52E;
// The file panel's own: the relay query of that number has its answer.
constexpr UINT WM_RELAY_ANSWER = 0x4DA;

// A received line as the page shows it: the sender (multi-person lines) and
// the GBK text from the frame, header included. Valid during the message.
struct strReceivedLine {
    std::int32_t senderId = 0;
    std::string_view text;
};

// Calls and remote assistance.
// To the page: accept the talk invitation of that code (wParam 18-21).
constexpr UINT WM_TALK_INVITE = 0x4D9;
// Posted by the page to itself: the peer invites to remote assistance.
constexpr UINT WM_STRL_START = 0x4E7;
// From the remote panel: wParam 1 shown / 0 hidden, lParam its width.
constexpr UINT WM_STRL_PANEL = 0x4E8;
// From the remote panel: send the remote-assistance code in wParam.
constexpr UINT WM_STRL_SEND = 0x4E9;
// To the remote panel: the assistance ended, or the peer refused it.
constexpr UINT WM_STRL_STOP = 0x4EA;
constexpr UINT WM_STRL_REFUSED = 0x4EB;
