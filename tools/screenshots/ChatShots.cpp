#include "ChatShots.h"

#include "CInfoMgr.h"
#include "chat/CChatDlg.h"
#include "chat/CFaceDlg.h"
#include "chat/CGroupDlg.h"
#include "chat/CSCtrlDlg.h"
#include "chat/CVideoDlg.h"
#include "common/CMsgDlg.h"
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
// A call's panel settles on what its component reports.
constexpr int kPanelMs = 2000;

CChatDlg* ShownPageOf(const strPeerInfo* peer) {
    return dynamic_cast<CChatDlg*>(ShotCamera::FindShownOwner([peer](CWnd* window) {
        auto* page = dynamic_cast<CChatDlg*>(window);
        return page && page->GetPeer() == peer;
    }));
}

// A demo visitor is known once its first request came.
strPeerInfo* Visitor(const char* key) {
    strPeerInfo* visitor = nullptr;
    EventWait::Until([&] { return (visitor = CInfoMgr::Instance()->FindWeb(key)) != nullptr; });
    return visitor;
}

// The visitor answers the invitation and the panel opens beside the conversation.
bool PanelShows(const CWnd* panel) {
    return panel && EventWait::Until([panel] {
        CRect place;
        panel->GetWindowRect(&place);
        return panel->IsWindowVisible() && place.Width() > 0;
    });
}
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

void ChatShots::VideoCall() {
    PanelPage(kVisitorForVideo, CChatDlg::ID_VIDEO, "chat-video-call",
              [](CChatDlg* page) -> CWnd* { return page->GetVideoPanel(); });
}

void ChatShots::RemoteAssistance() {
    PanelPage(kVisitorForRemote, CChatDlg::IDC_REMOTE, "chat-remote-assistance",
              [](CChatDlg* page) -> CWnd* { return page->GetRemotePanel(); });
}

// The visitor takes calls and remote assistance; the command opens the panel.
void ChatShots::PanelPage(const char* visitorKey, unsigned command, const char* name,
                          const std::function<CWnd*(CChatDlg*)>& panel) {
    server_.SetVisitorTalking(visitorKey, true);
    CChatDlg* page = OpenPage(Visitor(visitorKey));
    if (!page) {
        camera_.Fail(name, "the page did not open");
        return;
    }
    Command(page, command);
    if (!PanelShows(panel(page))) camera_.Fail(name, "the panel did not open");
    camera_.Save(page, name, kPanelMs);
}

void ChatShots::ColleaguePopups() {
    CChatDlg* page = OpenPage(Colleague(kColleague));
    camera_.Save(page, "chat-colleague");
    if (!page) return;
    // The picker closes itself once it is no longer the active window.
    camera_.SaveOpened("emoticons", ShotCamera::Kind<CFaceDlg>(), [&] { Command(page, CChatDlg::IDC_FACE); }, 0);
    TooLongLine(page);
}

// A line longer than a frame takes is refused with a warning box, and the draft stays.
void ChatShots::TooLongLine(CChatDlg* page) {
    CWnd* input = CWnd::FromHandle(page->GetInputWindow());
    CString draft;
    for (int sentence = 0; sentence < 60; ++sentence) draft += L"请把订单号、收货地址和联系电话发给我。";
    input->SetWindowText(draft);
    camera_.SaveModal("message-box-warning", ShotCamera::Kind<CMsgDlg>(), [&] { Command(page, CChatDlg::IDC_SEND); });
    input->SetWindowText(L"");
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
