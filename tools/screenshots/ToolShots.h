#pragma once
// The tool windows the main window opens on the bus, each in the state its
// first look gives, and the windows they open in turn.
#include <functional>

class CMainWindowDlg;
class ShotCamera;

class ToolShots {
public:
    using MainWindow = std::function<CMainWindowDlg*()>;
    ToolShots(ShotCamera& camera, MainWindow mainWindow) : camera_(camera), mainWindow_(std::move(mainWindow)) {}

    void TakeAll();

private:
    void Options();
    void RobotEditor();
    void Phrases();
    void Bulletins();
    void LeaveWords();
    void Sms();
    void ChatRecords();
    void Ask(unsigned message, unsigned long long wParam = 0);

    ShotCamera& camera_;
    MainWindow mainWindow_;
};
