#pragma once
// The chat pages of each kind, with their panels and the pop-ups they open:
// a visitor's page with the robot's answers, a colleague's with a video call,
// one with remote assistance, a group being made and the group's page.
#include <functional>

class CChatDlg;
class CMainWindowDlg;
class ShotCamera;
class VekServerProcess;
struct strPeerInfo;

class ChatShots {
public:
    using MainWindow = std::function<CMainWindowDlg*()>;
    ChatShots(ShotCamera& camera, VekServerProcess& server, MainWindow mainWindow)
        : camera_(camera), server_(server), mainWindow_(std::move(mainWindow)) {}

    void TakeAll();

private:
    void VisitorPage();
    void VideoCall();
    void RemoteAssistance();
    void ColleaguePopups();
    void GroupPage();
    // Brings the peer's page to the front of the conversation area; null
    // when it did not come up.
    CChatDlg* OpenPage(strPeerInfo* peer);
    void Command(CChatDlg* page, unsigned id);

    ShotCamera& camera_;
    VekServerProcess& server_;
    MainWindow mainWindow_;
};
