#pragma once
// The windows that pop up over the tabbed main window by themselves: a
// visitor's call request and a leave-word as toasts, the knowledge pop-up
// the knowledge page opens beside an entry, and the page pop-up a page
// script opens on a knowledge entry.
#include <functional>

class CMainWindowDlg;
class ShotCamera;

class PopupShots {
public:
    using MainWindow = std::function<CMainWindowDlg*()>;
    PopupShots(ShotCamera& camera, MainWindow mainWindow) : camera_(camera), mainWindow_(std::move(mainWindow)) {}

    void TakeAll();

private:
    void CallRequestToast();
    void LeaveWordToast();
    void KnowledgePopup();
    void PagePopup();
    // Ticks or unticks 自动接受访客呼叫 as the operator would.
    void AcceptCallsAutomatically(bool automatically);

    ShotCamera& camera_;
    MainWindow mainWindow_;
};
