#include "ChatShots.h"

#include "CInfoMgr.h"
#include "chat/CChatDlg.h"
#include "chat/CFaceDlg.h"
#include "chat/CGroupDlg.h"
#include "EventWait.h"
#include "main/CMainWindowDlg.h"
#include "main/VekDeskMessages.h"
#include "requests/CDivertDlg.h"
#include "ShotCamera.h"
#include "VekServerProcess.h"

namespace {

// The local server's demo visitors and played colleagues.
const char* const kVisitorWithRobot = "V1001";
const char* const kVisitorForVideo = "V1002";
const char* const kVisitorForRemote = "V1003";
constexpr int kColleague = 1004;
constexpr int kSecondColleague = 1005;
// The robot answers a visitor's question after its robot time, and the demo
// visitor asks again every few seconds.
constexpr int kConversationMs = 6000;

CChatDlg* ShownPageOf(const strPeerInfo* peer) {
    return dynamic_cast<CChatDlg*>(ShotCamera::FindShownOwner([peer](CWnd* window) {
        auto* page = dynamic_cast<CChatDlg*>(window);
        return page && page->GetPeer() == peer;
    }));
}

strPeerInfo* Visitor(const char* key) { return CInfoMgr::Instance()->FindWeb(key); }
strPeerInfo* Colleague(int userId) { return CInfoMgr::Instance()->FindUser(userId); }

}  // namespace

void ChatShots::TakeAll() {
    VisitorPage();
    VideoCall();
    RemoteAssistance();
    ColleaguePopups();
    GroupPage();
}

void ChatShots::VisitorPage() {
    CChatDlg* page = OpenPage(Visitor(kVisitorWithRobot));
    camera_.Save(page, "chat-visitor", kConversationMs);
    if (!page) return;
    camera_.SaveOpened("hand-over", ShotCamera::Kind<CDivertDlg>(), [&] { Command(page, CChatDlg::IDC_DIVERT); });
}

// The visitors take calls and remote assistance.
void ChatShots::VideoCall() {
    server_.SetVisitorTalking(kVisitorForVideo, true);
    CChatDlg* page = OpenPage(Visitor(kVisitorForVideo));
    if (page) Command(page, CChatDlg::ID_VIDEO);
    camera_.Save(page, "chat-video-call");
}

void ChatShots::RemoteAssistance() {
    server_.SetVisitorTalking(kVisitorForRemote, true);
    CChatDlg* page = OpenPage(Visitor(kVisitorForRemote));
    if (page) Command(page, CChatDlg::IDC_REMOTE);
    camera_.Save(page, "chat-remote-assistance");
}

void ChatShots::ColleaguePopups() {
    CChatDlg* page = OpenPage(Colleague(kColleague));
    camera_.Save(page, "chat-colleague");
    if (!page) return;
    // The picker closes itself once it is no longer the active window.
    camera_.SaveOpened("emoticons", ShotCamera::Kind<CFaceDlg>(), [&] { Command(page, CChatDlg::IDC_FACE); }, 0);
}

// The group panel lists the colleagues to add.
void ChatShots::GroupPage() {
    CChatDlg* page = OpenPage(Colleague(kSecondColleague));
    if (!page) return;
    camera_.SaveOpened("group-panel", ShotCamera::Kind<CGroupDlg>(), [&] { Command(page, CChatDlg::IDC_ADD_GROUP); });
}

CChatDlg* ChatShots::OpenPage(strPeerInfo* peer) {
    if (!peer) return nullptr;
    mainWindow_()->SendWindowMsg(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(peer), 0);
    CChatDlg* page = nullptr;
    EventWait::Until([&] { return (page = ShownPageOf(peer)) != nullptr; });
    return page;
}

void ChatShots::Command(CChatDlg* page, unsigned id) { page->SendMessage(WM_COMMAND, id); }
