#pragma once
// The order in which the tour opens the client's windows: the login windows
// first, then logged on as operator 1001 against the local server's demo,
// the main window in both forms with the windows each opens, and last the
// updater.
#include <QString>
#include <memory>

#include "ShotCamera.h"
#include "TourFolder.h"
#include "VekServerProcess.h"

class CMainWindowDlg;
class VekClientApp;

class WindowTour {
public:
    explicit WindowTour(const QString& folder);
    ~WindowTour();
    WindowTour(const WindowTour&) = delete;
    WindowTour& operator=(const WindowTour&) = delete;

    // True when every window's picture was saved.
    bool Run();

private:
    bool StartServer();
    void LoginWindows();
    void LoadingPane();
    bool LogOn();
    void TabbedForm();
    void ClassicForm();
    void ClassicChatFrame();
    CMainWindowDlg* MainWindow() const;

    ShotCamera camera_;
    VekServerProcess server_;
    TourFolder folder_;
    std::unique_ptr<VekClientApp> app_;
};
