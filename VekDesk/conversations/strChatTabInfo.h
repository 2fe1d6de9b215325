#pragma once
// One tab of a conversation tab strip. The chat window is held by its handle
// and looked up on each use, so a window that destroyed itself is never
// touched again.
#include "StoreRecords.h"
#include "WinDefs.h"

struct strChatTabInfo {
    HWND pane = nullptr;
    strPeerInfo* peer = nullptr;  // the key by which the tab is found
    int newMessage = 0;           // 1: activity not yet seen
};
