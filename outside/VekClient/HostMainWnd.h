#pragma once
// The host program's own window. It never shows: the login and main windows
// report the operator's state text to it, and the main window ends the
// program by closing it.
#include "CWnd.h"

class HostMainWnd : public CWnd {
public:
    BOOL CreateHidden();
    // The state text last reported (what a tray icon would show).
    const CString& StateText() const { return stateText_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnStateText(const CString& text);

    CString stateText_;
};
