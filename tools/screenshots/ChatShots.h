#pragma once
// The chat pages of each kind, with their panels and the pop-ups they open:
// a visitor's page with the robot's answers, one with a video call, one with
// remote assistance, a colleague's with the box that refuses a too long line,
// and a group being made.
#include <functional>

class CChatDlg;
class CWnd;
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
    void PanelPage(const char* visitorKey, unsigned command, const char* name,
                   const std::function<CWnd*(CChatDlg*)>& panel);
    void ColleaguePopups();
    void TooLongLine(CChatDlg* page);
    void GroupPage();
    // Brings the peer's page to the front of the conversation area; null
    // when it did not come up.
    CChatDlg* OpenPage(strPeerInfo* peer);
    void Command(CChatDlg* page, unsigned id);

    ShotCamera& camera_;
    VekServerProcess& server_;
    MainWindow mainWindow_;
};
