#pragma once
// The application object of a program on the window model. The program
// defines one global object of a class derived from CWinApp; the main
// function of vek_winmain (WinMain.cpp) makes the Qt application, gives the
// object its command line and calls InitInstance. The program ends when
// InitInstance returns FALSE, otherwise when the event loop that follows ends.
#include <string>

#include "WinDefs.h"

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    // The icon embedded as the resource ":/ICON/<id>", or null when there is
    // none. Icons live as long as the program.
    HICON LoadIcon(UINT id) const;

    // The arguments after the program's name (8-bit), separated by blanks;
    // empty when there are none.
    const char* m_lpCmdLine = "";
    void SetCommandLine(std::string arguments);

private:
    std::string commandLine_;
};

// The program's application object, or null when it has none.
CWinApp* AfxGetApp();
