// Audio, video and remote assistance of the chat page: the page's talk
// component, the invitations either way, and the side panel that a running
// call or remote assistance takes.
#include "chat/CChatDlg.h"

#include "CFrameReader.h"
#include "chat/ChatMessages.h"
#include "chat/CGroupDlg.h"
#include "chat/ChatPayloads.h"
#include "chat/CSCtrlDlg.h"
#include "chat/CVideoDlg.h"
#include "chat/TalkPayloads.h"
#include "CInfoMgr.h"
#include "CMenu.h"
#include "common/CTextInfo.h"
#include "ComRuntime.h"
#include "CUtility.h"
#include "HostMessages.h"
#include "MenuTemplate.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "VekTalk.h"

namespace {

// The width that marks a running video call: CallRefusal and RemoteRefusal compare m_nPanelWidth
// to it to tell a video call from an audio one.
constexpr int kVideoWidth = 336;
// The side panel width given back when a call or remote assistance ends: always for a visitor, and
// for a colleague only while the info page is shown.
constexpr int kSideWidth = 220;
// Where IsOwnVisitor finds the visitor key in talk and remote-assistance frames.
constexpr int kTalkKeyOffset = 8;
// Size of the buffer that SetTalkServer fills with the server address from the INI file.
constexpr int kTalkServerAddressBytes = 100;

// ShowVideoMenu replaces the texts of these items by position (0 video, 1 audio, 2 settings), so
// their order here must stay as it is.
const bool videoMenu = MenuTemplates::Register(MenuTemplate{
    CChatDlg::IDR_VIDEO_MENU,
    {{0, L"", MF_POPUP,
      {{CChatDlg::ID_VIDEO, L"视频", MF_STRING, {}},
       {CChatDlg::ID_AUDIO, L"音频", MF_STRING, {}},
       {CChatDlg::ID_VIDEO_SET, L"视频设置", MF_STRING, {}}}}}});

// Only these two codes open video. Any other code, audio included, makes AcceptTalk open audio.
bool IsVideoCode(int code) { return code == MSG_VIDEO_USER || code == MSG_VIDEO_WEB; }

// The user-side codes, video or audio, come from a colleague. Every other talk code is handled as
// a visitor's.
bool IsColleagueTalkCode(int code) { return code == MSG_VIDEO_USER || code == MSG_AUDIO_USER; }

// Gives ids to the talk component as decimal text, for example 1024 becomes "1024".
CString Decimal(int value) {
    CString text;
    text.Format(L"%d", value);
    return text;
}

}  // namespace

// ---------------------------------------------------------------- the component

int CChatDlg::CreateTalk() {
    // Returns 1 when a component already exists, so repeated calls keep a single instance. Returns
    // 0 when the module or its class factory cannot be had.
    if (m_pTalk) return 1;
    IClassFactory* factory = nullptr;
    if (FAILED(CoGetClassObjectFromModule(kVekTalkModule, CLSID_VekTalk, IID_IClassFactory,
                                          reinterpret_cast<void**>(&factory))) ||
        !factory)
        return 0;
    // Success is judged by whether m_pTalk was set, not by the returned HRESULT.
    factory->CreateInstance(nullptr, IID_IVekTalk, reinterpret_cast<void**>(&m_pTalk));
    factory->Release();
    return m_pTalk ? 1 : 0;
}

// The module stays loaded: the COM layer keeps every module for the process's life.
void CChatDlg::ReleaseTalk() {
    // Clearing the pointer makes repeated calls harmless. With no component, OnTalkInvite refuses
    // invitations and StartCall does nothing for a colleague.
    if (!m_pTalk) return;
    m_pTalk->Release();
    m_pTalk = nullptr;
}

// [Video] TIp and TPort, read anew for every call.
void CChatDlg::SetTalkServer() {
    // Needs m_pTalk; both callers check it first. The narrow INI text is widened with CToW before
    // it reaches the component.
    CUtility& utility = *CUtility::Instance();
    char address[kTalkServerAddressBytes] = {};
    int size = sizeof address;
    utility.ReadIniString("Video", "TIp", address, size, "VekClient.ini");
    m_pTalk->SetServerAddress(utility.CToW(address).c_str());
    m_pTalk->SetServerPort(utility.ReadIniInt("Video", "TPort", "VekClient.ini"));
}

// ---------------------------------------------------------------- invitations

void CChatDlg::OnTalkInvite(const CFrameReader& frame) {
    const short code = frame.Code();
    const bool colleague = IsColleagueTalkCode(code);
    // Frames that are not for this page's own peer are dropped. Colleague codes are checked by
    // user, all others by the visitor key at kTalkKeyOffset.
    if (colleague ? !IsOwnColleague(frame) : !IsOwnVisitor(frame, kTalkKeyOffset)) return;
    // With a component the invitation is accepted at once, after the window is told of the peer's
    // activity.
    if (m_pTalk) {
        SendWindowMsg(WM_PEER_ACTIVITY, reinterpret_cast<WPARAM>(m_pPeer), 0);
        AcceptTalk(code);
        return;
    }
    // Without a component the invitation is refused, and the frame's first 32-bit field goes back
    // in the refusal.
    const std::int32_t first = *frame.Int32At(0);
    if (colleague) {
        SendPayload(MSG_TALK_REFUSE_USER, TalkPayloads::Colleague(first));
    } else {
        SendPayload(MSG_TALK_REFUSE_WEB, TalkPayloads::Visitor(first, ChatPayloads::Key(Visitor()->visitorId)));
    }
}

void CChatDlg::AcceptTalk(int code) {
    if (!m_pTalk) return;
    // The server must be set before Initialize(TALK_ANSWER); the ids come next, and Video or Audio
    // last, on the video panel's window.
    SetTalkServer();
    m_pTalk->Initialize(TALK_ANSWER);
    m_pTalk->SetLocalId(Decimal(CInfoMgr::Instance()->GetUserId()));
    // A colleague code with no colleague peer falls through to the visitor branch. With neither
    // peer, no peer id is set.
    if (IsColleagueTalkCode(code) && Colleague()) {
        m_pTalk->SetPeerId(Decimal(Colleague()->userId));
    } else if (Visitor()) {
        m_pTalk->SetPeerId(CUtility::Instance()->CToW(ChatPayloads::Key(Visitor()->visitorId)).c_str());
    }
    const HWND panel = m_pVideoDlg->GetSafeHwnd();
    if (IsVideoCode(code)) {
        m_pTalk->Video(panel);
    } else {
        m_pTalk->Audio(panel);
    }
}

// ---------------------------------------------------------------- starting a call

void CChatDlg::ShowVideoMenu() {
    // A peer who is absent gets a system line instead of the menu.
    if (IsPeerAbsent()) return WriteSystemLine(CTextInfo::Instance()->Get(CTextInfo::MT0110));
    CMenu menu;
    if (!menu.LoadMenu(IDR_VIDEO_MENU)) return;
    CMenu* items = menu.GetSubMenu(0);
    const CTextInfo& texts = *CTextInfo::Instance();
    items->ModifyMenu(0, MF_BYPOSITION | MF_STRING, ID_VIDEO, texts.Get(CTextInfo::Video));
    items->ModifyMenu(1, MF_BYPOSITION | MF_STRING, ID_AUDIO, texts.Get(CTextInfo::Audio));
    items->ModifyMenu(2, MF_BYPOSITION | MF_STRING, ID_VIDEO_SET, texts.Get(CTextInfo::VideoSet));
    CRect button;
    m_btnVideo.GetWindowRect(&button);
    // The menu opens just below the video button's bottom-left corner, 1 px to the right and 3 px
    // down.
    items->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.left + 1, button.bottom + 3, this);
}

void CChatDlg::StartVideo() { StartCall(true); }

void CChatDlg::StartAudio() { StartCall(false); }

void CChatDlg::StartCall(bool video) {
    // Any non-empty refusal text is written to the conversation and nothing starts.
    if (const CString refusal = CallRefusal(video); !refusal.IsEmpty()) return WriteSystemLine(refusal);
    // For a visitor only the invitation goes out; the component is not touched here.
    if (const strWebInfo* visitor = Visitor()) {
        SendPayload(video ? MSG_VIDEO_INVITE_WEB : MSG_AUDIO_INVITE_WEB,
                    TalkPayloads::Visitor(visitor->siteId, ChatPayloads::Key(visitor->visitorId)));
        return;
    }
    const strUserInfo* colleague = Colleague();
    // A colleague call needs both the colleague and a component; without either it silently does
    // nothing.
    if (!colleague || !m_pTalk) return;
    m_pTalk->Initialize(TALK_START);
    m_pTalk->SetLocalId(Decimal(CInfoMgr::Instance()->GetUserId()));
    m_pTalk->SetPeerId(Decimal(colleague->userId));
    SetTalkServer();
    if (video) {
        m_pTalk->Video(m_pVideoDlg->GetSafeHwnd());
    } else {
        m_pTalk->Audio(m_pVideoDlg->GetSafeHwnd());
    }
}

// Why a call cannot start now; empty when it can. A visitor's call is refused
// while the video panel shows, by what it shows.
CString CChatDlg::CallRefusal(bool video) const {
    // Checks run in order: adding a group, running remote assistance, then a visitor's visible
    // video panel. The first match wins.
    if (m_pGroupDlg && m_pGroupDlg->IsWindowVisible())
        return video ? L"正在添加多人对话中，无法进行视频聊天" : L"正在添加多人对话中，无法进行音频聊天";
    if (m_nRemoteActive) return video ? L"正在远程协助中，无法进行视频聊天" : L"正在远程协助中，无法进行音频聊天";
    if (!Visitor() || !m_pVideoDlg->IsWindowVisible()) return CString();
    const CTextInfo& texts = *CTextInfo::Instance();
    // The text depends on what runs and what is asked. For example, a panel of kVideoWidth with
    // video asked gives MV0004, and with audio asked gives MV0002.
    if (m_nPanelWidth == kVideoWidth) return texts.Get(video ? CTextInfo::MV0004 : CTextInfo::MV0002);
    return texts.Get(video ? CTextInfo::MV0001 : CTextInfo::MV0003);
}

void CChatDlg::OnVideoPanel(int width) {
    // Any positive width marks a call active; zero or a negative width ends it.
    m_bTalkActive = width > 0 ? 1 : 0;
    TakeSidePanel(width);
    SelectSideTab(2);
    LayoutSidePanel();
}

// The side panel's width while a call or remote assistance shows, and after.
// The conversation area makes room for a panel, and gets it back after.
void CChatDlg::TakeSidePanel(int width) {
    // Remembers whether a panel was held before, so that a release is announced only after a real
    // take.
    const bool held = m_nPanelWidth > 0;
    m_nPanelWidth = width < 0 ? 0 : width;
    // Example: a visitor call takes 336, so both widths become 336 and the taken notice goes out.
    // Later width 0 gives a panel width of 0 and a side width of 220, and the released notice
    // follows. For a colleague with the info page hidden, the side width goes to 0.
    if (Colleague()) m_nSidePanelWidth = width == 0 && m_nInfoPageShown ? kSideWidth : width;
    if (Visitor()) m_nSidePanelWidth = width == 0 ? kSideWidth : width;
    if (width > 0) {
        SendWindowMsg(WM_SIDE_PANEL_CHANGED, SIDE_PANEL_TAKEN, 0);
    } else if (held) {
        SendWindowMsg(WM_SIDE_PANEL_CHANGED, SIDE_PANEL_RELEASED, 0);
    }
}

// ---------------------------------------------------------------- remote assistance

void CChatDlg::OnRemoteButton() {
    if (const CString refusal = RemoteRefusal(); !refusal.IsEmpty()) return WriteSystemLine(refusal);
    // The panel is shown first and then started as the inviting side.
    m_pRemoteDlg->ShowPanel();
    m_pRemoteDlg->StartAssist(m_pPeer, TALK_START);
}

CString CChatDlg::RemoteRefusal() const {
    // Checked in order: absent peer, group dialog, running assistance, then a running call, where
    // the panel width tells video from audio.
    if (IsPeerAbsent()) return L"对方已经下线，无法打开远程协助";
    if (m_pGroupDlg && m_pGroupDlg->IsWindowVisible()) return L"正在添加多人对话中，无法进行远程协助";
    if (m_nRemoteActive) return L"正在远程协助中......";
    if (m_bTalkActive)
        return m_nPanelWidth == kVideoWidth ? L"正在视频聊天中，无法打开远程协助" : L"正在音频聊天中，无法打开远程协助";
    return CString();
}

// During a call the invitation is ignored.
void CChatDlg::OnStrlStart() {
    // The panel is left alone while a call holds the side panel.
    if (m_bTalkActive) return;
    m_pRemoteDlg->ShowPanel();
    m_pRemoteDlg->StartAssist(m_pPeer, TALK_ANSWER);
}

void CChatDlg::OnStrlPanel(bool shown, int width) {
    // While a call runs, the remote flag and the side panel stay as the call set them.
    if (m_bTalkActive) return;
    m_nRemoteActive = shown ? 1 : 0;
    TakeSidePanel(width);
    SelectSideTab(3);
    LayoutSidePanel();
}

void CChatDlg::SendStrlCode(int code) {
    const CTextInfo& texts = *CTextInfo::Instance();
    // Cancel and refuse codes first write the local system line. Any other code only goes to the
    // peer.
    if (code == MSG_STRL_CANCEL_USER || code == MSG_STRL_CANCEL_WEB) WriteSystemLine(texts.Get(CTextInfo::MV0021));
    if (code == MSG_STRL_REFUSE_USER || code == MSG_STRL_REFUSE_WEB) WriteSystemLine(texts.Get(CTextInfo::MV0023));
    // With neither a colleague nor a visitor as peer, nothing is sent.
    if (const strUserInfo* colleague = Colleague()) {
        SendPayload(static_cast<short>(code), TalkPayloads::Colleague(colleague->userId));
    } else if (const strWebInfo* visitor = Visitor()) {
        SendPayload(static_cast<short>(code), TalkPayloads::Visitor(visitor->siteId, ChatPayloads::Key(visitor->visitorId)));
    }
}

bool CChatDlg::OnStrl(const CFrameReader& frame) {
    const short code = frame.Code();
    const bool colleague = code == MSG_STRL_USER || code == MSG_STRL_CANCEL_USER || code == MSG_STRL_REFUSE_USER;
    const bool visitor = code == MSG_STRL_WEB || code == MSG_STRL_CANCEL_WEB || code == MSG_STRL_REFUSE_WEB;
    // Codes in neither set return false, so the caller can pass the frame elsewhere.
    if (colleague ? !IsOwnColleague(frame) : !visitor || !IsOwnVisitor(frame, kTalkKeyOffset)) return false;
    const CTextInfo& texts = *CTextInfo::Instance();
    if (code == MSG_STRL_USER || code == MSG_STRL_WEB) {
        // Posted rather than sent, so OnStrlStart runs after this frame handler returns.
        PostMessage(WM_STRL_START);
    } else if (code == MSG_STRL_CANCEL_USER || code == MSG_STRL_CANCEL_WEB) {
        // A cancel or a refusal stops the remote panel synchronously, before the system line is
        // written.
        m_pRemoteDlg->SendMessage(WM_STRL_STOP);
        WriteSystemLine(texts.Get(CTextInfo::MV0022));
    } else {
        m_pRemoteDlg->SendMessage(WM_STRL_REFUSED);
        WriteSystemLine(texts.Get(CTextInfo::MV0024));
    }
    // Every frame handled here counts as activity of the peer.
    SendWindowMsg(WM_PEER_ACTIVITY, reinterpret_cast<WPARAM>(m_pPeer), 0);
    return true;
}

// The close ends a call and running remote assistance with the peer. The
// panel goes with the assistance, so the peer hears of the cancel only once.
void CChatDlg::EndTalkOnClose() {
    // The component is released only while a call is active.
    if (m_bTalkActive) ReleaseTalk();
    if (!m_nRemoteActive) return;
    // The global remote flag is cleared before the panel stops, and the cancel code is chosen by
    // the peer's kind.
    CInfoMgr::Instance()->SetRemote(0);
    m_pRemoteDlg->SendMessage(WM_STRL_STOP);
    SendMessage(WM_STRL_SEND, RemoteCancelCode());
}

// Remote assistance still on offer goes once nothing keeps the page open.
void CChatDlg::CancelRemoteOnClose() {
    // Nothing happens unless the remote panel is still visible.
    if (!m_pRemoteDlg->IsWindowVisible()) return;
    m_pRemoteDlg->StopAssist();
    PostMessage(WM_STRL_SEND, RemoteCancelCode());
}

// With no visitor, the user code is used, even when the page has no peer at all.
int CChatDlg::RemoteCancelCode() const { return Visitor() ? MSG_STRL_CANCEL_WEB : MSG_STRL_CANCEL_USER; }
