#pragma once
// The host program's course: log on, then run the main window until it closes.
#include <string>

#include "CData.h"
#include "HostCommandLine.h"

class VekClientApp {
public:
    explicit VekClientApp(HostOptions options);
    ~VekClientApp();
    VekClientApp(const VekClientApp&) = delete;
    VekClientApp& operator=(const VekClientApp&) = delete;

    // The program's exit code: 0 after the main window closed, 1 when the
    // logon failed (after a message box that says why).
    int Run();

private:
    bool LogOn();
    int RunMainWindow();
    void SendTestLine();
    void ShowFailure(const std::wstring& text);

    HostOptions options_;
    CData link_;
};
