#pragma once
// Hands out window handles. A handle is a number that is never reused, so a
// message aimed at a window that has gone finds nothing instead of a stranger.
#include "NumberedHandles.h"
#include "WinDefs.h"

class CWnd;

class HandleTable {
public:
    static HWND Add(CWnd* window);
    static void Remove(HWND handle);
    static CWnd* Find(HWND handle);
    // The window behind a handle if it is a Window.
    template <class Window>
    static Window* FindAs(HWND handle) {
        return dynamic_cast<Window*>(Find(handle));
    }
    // Points an existing handle at another object (a member control taking
    // over a control that a dialog template made).
    static void Rebind(HWND handle, CWnd* window);
    static bool IsLive(HWND handle);

private:
    static NumberedHandles<HWND, CWnd>& Windows();
};
