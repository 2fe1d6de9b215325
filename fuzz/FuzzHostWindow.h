#pragma once
// The host program's window for a fuzzed main window: it takes the messages
// the main window sends its host and stays open whatever they ask.
#include "CWnd.h"

class FuzzHostWindow : public CWnd {
public:
    bool Create();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
