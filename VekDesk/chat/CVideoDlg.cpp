/*
 * Handles the talk component's WM_TALK_EVENT messages for a chat page and acts on them through the
 * parent page. Status pairs become status lines in the page. Invitation events send a colleague
 * the invite code. Peer audio and video values go back to the page's talk component, and panel
 * events go to the page itself. The page is found on every call by casting the parent window, and
 * OnTalkEvent does nothing when the parent is not a CChatDlg.
 */
#include "chat/CVideoDlg.h"

#include "chat/CChatDlg.h"
#include "chat/TalkPayloads.h"
#include "common/CTextInfo.h"
#include "CPaintDC.h"
#include "DialogTemplate.h"
#include "MsgCodes.h"
#include "VekTalk.h"

namespace {

const bool registeredCVideoDlg = DialogTemplates::Register(DialogTemplate{CVideoDlg::IDD, 336, 300, WS_CHILD, 0, L"", {}});

struct StatusLine {
    WPARAM kind;
    LPARAM value;
    CTextInfo::Key key;
};

// Maps (kind, value) pairs to the text key of their status line, and ShowTalkStatus takes the
// first match. Example: kind 1 with value 16 shows MV0009, while kind 2 with value 1 has no entry
// and shows nothing.
constexpr StatusLine kStatusLines[] = {
    {1, 1, CTextInfo::MV0001},  {1, 2, CTextInfo::MV0002},  {1, 3, CTextInfo::MV0003},  {1, 4, CTextInfo::MV0004},
    {1, 5, CTextInfo::MV0005},  {1, 6, CTextInfo::MV0006},  {1, 7, CTextInfo::MV0007},  {1, 8, CTextInfo::MV0008},
    {1, 16, CTextInfo::MV0009}, {1, 17, CTextInfo::MV0010}, {1, 18, CTextInfo::MV0011}, {1, 19, CTextInfo::MV0020},
    {2, 5, CTextInfo::MV0012},  {2, 6, CTextInfo::MV0013},  {2, 7, CTextInfo::MV0014},  {2, 8, CTextInfo::MV0015},
    {3, 2, CTextInfo::MV0017},  {3, 3, CTextInfo::MV0018},  {3, 4, CTextInfo::MV0019},
};

}  // namespace

CVideoDlg::CVideoDlg(CChatDlg* page) : ChatPanelDlg(IDD, page) {}

// Null when the parent window is not a CChatDlg.
CChatDlg* CVideoDlg::Page() const { return dynamic_cast<CChatDlg*>(GetParent()); }

LRESULT CVideoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Every other message goes to the base; talk events are answered with 0.
    if (message != WM_TALK_EVENT) return ChatPanelDlg::WindowProc(message, wParam, lParam);
    OnTalkEvent(wParam, lParam);
    return 0;
}

void CVideoDlg::OnTalkEvent(WPARAM kind, LPARAM value) {
    CChatDlg* page = Page();
    if (!page) return;
    switch (kind) {
    case TALK_OWN_STATUS:
    case TALK_PEER_STATUS:
    // Own status, peer status and failure all look their line up by this kind and the value.
    case TALK_FAILURE: return ShowTalkStatus(kind, value);
    case TALK_INVITE_AUDIO: return InviteColleague(MSG_AUDIO_USER);
    case TALK_INVITE_VIDEO: return InviteColleague(MSG_VIDEO_USER);
    case TALK_PEER_AUDIO:
        // The value goes to the page's talk component only while the page has one.
        if (page->GetTalk()) page->GetTalk()->AudioValue(static_cast<int>(value));
        return;
    case TALK_PEER_VIDEO:
        if (page->GetTalk()) page->GetTalk()->VideoValue(static_cast<int>(value));
        return;
    case TALK_PANEL: return page->OnVideoPanel(static_cast<int>(value));
    default: return;
    }
}

void CVideoDlg::ShowTalkStatus(WPARAM kind, LPARAM value) {
    for (const StatusLine& line : kStatusLines) {
        if (line.kind != kind || line.value != value) continue;
        Page()->AppendMessage(0, CTextInfo::Instance()->Get(line.key));
        return;
    }
}

void CVideoDlg::InviteColleague(short code) {
    const strPeerInfo* peer = Page()->GetPeer();
    // Only a colleague is invited; visitors and groups get nothing.
    if (!peer || peer->kind != PeerKind::User) return;
    const std::string payload = TalkPayloads::Colleague(static_cast<const strUserInfo*>(peer)->userId);
    // The payload length is narrowed to short for Send.
    Page()->Send(code, payload.data(), static_cast<short>(payload.size()));
}

void CVideoDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
}
