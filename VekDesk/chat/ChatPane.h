#pragma once
// What a conversation container asks of the chat window on each of its tabs.
// The window itself is a CWnd of the container's tab strip; it deletes
// itself once its window is destroyed.
#include "WinDefs.h"

class ChatPane {
public:
    // Before its tab is closed; false keeps the tab and the window.
    virtual bool CloseChat() = 0;
    // The same without questions, when the container goes away.
    virtual void CloseChatNow() = 0;
    // A frame the main window handed on: `item` is its code field, followed
    // by `length` - 2 payload bytes.
    virtual void HandleForwardedMsg(const char* item, int length) = 0;
    // Lays the window out in its new size.
    virtual void DoResize() = 0;
    // The input box, where inserted phrases go; null while there is none.
    virtual HWND GetInputWindow() const = 0;

protected:
    ~ChatPane() = default;
};
