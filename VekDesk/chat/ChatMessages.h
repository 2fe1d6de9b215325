#pragma once
// Window messages of the chat page.
#include <cstdint>
#include <string_view>

#include "WinDefs.h"

// wParam: const strReceivedLine*.
constexpr UINT WM_SHOW_RECEIVED = 0x4D0;
// Posted by the page to itself: arrange the tool buttons for the peer's kind.
constexpr UINT WM_LAYOUT_TOOLS = 0x533;

// A received line as the page shows it: the sender (multi-person lines) and
// the GBK text from the frame, header included. Valid during the message.
struct strReceivedLine {
    std::int32_t senderId = 0;
    std::string_view text;
};
