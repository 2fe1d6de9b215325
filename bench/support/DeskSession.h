#pragma once
// An operator logged on to the local server (tools/vekserver, started with
// that many more colleagues), as the host program has it just before it makes
// the main window: an installed client's files in the program folder (skin,
// texts, emoticons, sounds, the client ini with its pages on the local
// server), the logon reply and the groups waiting on the link. Then the
// tabbed main window, made and pumped as the host and the window's receive
// timer do.
#include "CWnd.h"
#include "TestOperator.h"
#include "VekServerProcess.h"

class CData;
class VekDeskDlg;

class DeskSession {
public:
    explicit DeskSession(int moreColleagues);
    ~DeskSession();
    DeskSession(const DeskSession&) = delete;
    DeskSession& operator=(const DeskSession&) = delete;

    // False when the server, the client's files or the logon failed.
    bool Ready() const { return ready_; }
    // Registers the page bridge, makes the window and shows it.
    VekDeskDlg& OpenWindow();
    // Delivers every frame the link holds.
    void Pump();
    CData& Link() { return operator_.Link(); }

private:
    static bool InstallClientFiles(std::uint16_t httpPort);

    VekServerProcess server_;
    TestOperator operator_;
    CWnd host_;
    VekDeskDlg* window_ = nullptr;
    HWND windowHandle_ = nullptr;
    bool ready_ = false;
};
