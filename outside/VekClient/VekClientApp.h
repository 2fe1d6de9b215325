#pragma once
// The host program's course: log on (from the command line when it gives a
// password, through the login windows otherwise), then open the main window
// and run until it closes the host window.
#include <string>

#include "CData.h"
#include "HostCommandLine.h"
#include "HostLogon.h"
#include "HostMainWnd.h"
#include "TerminationSignals.h"

class CMainWindowDlg;

class VekClientApp {
public:
    explicit VekClientApp(HostOptions options);
    ~VekClientApp();
    VekClientApp(const VekClientApp&) = delete;
    VekClientApp& operator=(const VekClientApp&) = delete;

    // The program's exit code: 0 after the main window closed the program or
    // a quit ended it, the logon's included; 1 when no logon succeeded: the
    // operator closed the login window, or the logon of the command line
    // failed (after a box that says why); EXIT_ROWS_LOST when the end could
    // not store chat lines or other rows the local database kept (the log
    // says how many).
    int Run();
    static constexpr int EXIT_ROWS_LOST = 3;
    // Logs on and opens the main window, which then pumps the link; false
    // when no logon succeeded.
    bool Start();

    const HostMainWnd& HostWindow() const { return hostWnd_; }
    // The main window while it exists: the tabbed or the classic form.
    CMainWindowDlg* MainWindow() const;
    // Where the host remembers the operator's last form.
    static std::string FormSettingFile(int userId);
    // Ends the program in order, as the menu's quit and the signals to end
    // (SIGTERM, SIGINT, SIGHUP) do: through the main window while there is
    // one, so that its chat windows end their conversations and the local
    // database stores what it kept. Once the program ends, a further quit
    // only makes the end wait for nobody: a later signal ends a program
    // whose end waits on the operator (signals that come together are one).
    void Quit();

private:
    bool LogOn();
    bool LogOnFromCommandLine();
    bool LogOnWithDialogs(bool failedBefore);
    bool ConnectThroughDialogs();
    INT_PTR RunLoginDialog(bool afterFailedLogon);
    INT_PTR RunLoadingDialog();
    bool OpenMainWindow();
    // From the first step of the end on, whether the host or the main window began it.
    bool Ending() const;
    void CloseMainWindow();
    void LogOnAgain();
    // `firstTab`: the tabbed form's tab shown first; 0 for its own first tab.
    CMainWindowDlg* CreateForm(bool classic, UINT firstTab);
    // The other form takes over the pump and the link from the logged-on
    // store; the old one goes.
    void SwitchForm(bool classic, UINT tab);
    void RememberForm(bool classic);
    void TraceFramesAndLinkLoss();
    void OnReconnectEvent(CData::ReconnectEvent event);
    void SendTestLine();
    void ShowFailure(HostLogon::Outcome outcome);

    HostOptions options_;
    CData link_;
    HostMainWnd hostWnd_;
    HWND mainWnd_ = nullptr;
    bool quitting_ = false;
    sys::TerminationSignals endSignals_{[this](int) { Quit(); }};
};
