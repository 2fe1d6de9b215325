#pragma once
// The host program's course: log on (from the command line when it gives a
// password, through the login windows otherwise), then run the main window
// until it closes.
#include "CData.h"
#include "HostCommandLine.h"
#include "HostLogon.h"
#include "HostMainWnd.h"

class VekClientApp {
public:
    explicit VekClientApp(HostOptions options);
    ~VekClientApp();
    VekClientApp(const VekClientApp&) = delete;
    VekClientApp& operator=(const VekClientApp&) = delete;

    // The program's exit code: 0 after the main window closed, 1 when no
    // logon succeeded (after a message box that says why, unless the
    // operator closed a login window).
    int Run();

private:
    bool LogOn();
    bool LogOnFromCommandLine();
    bool LogOnWithDialogs();
    INT_PTR RunLoginDialog();
    INT_PTR RunLoadingDialog();
    int RunMainWindow();
    void SendTestLine();
    void ShowFailure(HostLogon::Outcome outcome);

    HostOptions options_;
    CData link_;
    HostMainWnd mainWnd_;
};
