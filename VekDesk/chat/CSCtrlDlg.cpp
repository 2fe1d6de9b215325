/*
 * Runs remote assistance for a chat page's side panel through a VekTalk component that it creates
 * at dialog init. OnInitDialog binds the component and subscribes m_sink to its event connection
 * point. StartAssist keeps the peer, hands the component the names, the ids and the relay address
 * and port read from VekClient.ini, then starts the session on this window. Component events come
 * back through the sink to OnRemoteEvent, which posts the matching code to the page. On refusal or
 * stop it also posts WM_STRL_STOP to itself, so that WindowProc hides the panel. The destructor
 * releases in the reverse order of binding.
 */
#include "chat/CSCtrlDlg.h"

#include "chat/ChatMessages.h"
#include "CInfoMgr.h"
#include "ComRuntime.h"
#include "CPaintDC.h"
#include "CUtility.h"
#include "DialogTemplate.h"
#include "MsgCodes.h"
#include "VekTalk.h"

namespace {

// Size in bytes of the buffer that receives the [File] FileIP value in Configure.
constexpr int kAssistServerAddressBytes = 100;

// Registers an empty child-window template under IDD during static initialisation; the bool exists
// only so that the call runs at load time.
const bool registeredCSCtrlDlg = DialogTemplates::Register(DialogTemplate{CSCtrlDlg::IDD, 220, 300, WS_CHILD, 0, L"", {}});

}  // namespace

// The sink hands each event's DISPID to OnRemoteEvent, drops the second argument and answers S_OK
// every time.
CSCtrlDlg::CSCtrlDlg(CWnd* page) : ChatPanelDlg(IDD, page), m_sink(DIID_IVekTalkEvents, [this](DISPID event, long long) {
          OnRemoteEvent(event);
          return S_OK;
      }) {}

CSCtrlDlg::~CSCtrlDlg() {
    // Unadvise needs both the point and a nonzero cookie, because Advise can fail after the point
    // was found.
    if (m_pPoint && m_dwCookie) m_pPoint->Unadvise(m_dwCookie);
    if (m_pPoint) m_pPoint->Release();
    if (m_pContainer) m_pContainer->Release();
    if (!m_pTalk) return;
    // The session is stopped before the component's reference is released.
    m_pTalk->StopRemote();
    m_pTalk->Release();
}

BOOL CSCtrlDlg::OnInitDialog() {
    // The base runs first, so the dialog window exists before the component and its sink are
    // bound.
    CDialog::OnInitDialog();
    BindComponent();
    return TRUE;
}

// Without VekTalk the panel works on without a component, quietly.
void CSCtrlDlg::BindComponent() {
    IClassFactory* factory = nullptr;
    if (FAILED(CoGetClassObjectFromModule(kVekTalkModule, CLSID_VekTalk, IID_IClassFactory,
                                          reinterpret_cast<void**>(&factory))) ||
        !factory)
        return;
    // A failed CreateInstance leaves m_pTalk null, which StartAssist, StopAssist, ShowPanel and
    // the destructor check; the factory is released either way.
    factory->CreateInstance(nullptr, IID_IVekTalk, reinterpret_cast<void**>(&m_pTalk));
    factory->Release();
    if (m_pTalk) AdviseSink();
}

// A failure leaves the component without events.
void CSCtrlDlg::AdviseSink() {
    // When a step here fails, the interfaces already obtained stay held until the destructor
    // releases them.
    if (FAILED(m_pTalk->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&m_pContainer))))
        return;
    if (FAILED(m_pContainer->FindConnectionPoint(DIID_IVekTalkEvents, &m_pPoint))) return;
    m_pPoint->Advise(&m_sink, &m_dwCookie);
}

void CSCtrlDlg::ShowPanel() {
    // wParam 1 tells the page that the panel is shown, and lParam gives its 220-pixel width; any
    // running session is stopped afterwards.
    GetParent()->SendMessage(WM_STRL_PANEL, 1, PANEL_WIDTH);
    if (m_pTalk) m_pTalk->StopRemote();
}

bool CSCtrlDlg::StartAssist(void* peer, int mode) {
    // The peer is stored before the checks, even when the start fails, because OnRemoteEvent reads
    // its kind for every later event. The pointed-to record must outlive any events.
    m_pPeer = static_cast<strPeerInfo*>(peer);
    if (!m_pTalk || !m_pPeer) return false;
    Configure(*m_pPeer, mode);
    return SUCCEEDED(m_pTalk->StartRemote(m_hWnd));
}

void CSCtrlDlg::StopAssist() {
    if (m_pTalk) m_pTalk->StopRemote();
}

// Colleagues meet under their ids with "R"; a visitor under its key.
void CSCtrlDlg::Configure(const strPeerInfo& peer, int mode) {
    const int ownId = CInfoMgr::Instance()->GetUserId();
    const strUserInfo* me = CInfoMgr::Instance()->GetMyInfo();
    CString ownName, peerName, ownText, peerText;
    if (peer.kind == PeerKind::User) {
        const auto& colleague = static_cast<const strUserInfo&>(peer);
        // Example: own id 15 and colleague 42 give the ids "15R" and "42R"; a visitor gives "15"
        // and its key, read up to its NUL or VISITOR_KEY_BYTES.
        ownText.Format(L"%d%ls", ownId, L"R");
        peerText.Format(L"%d%ls", colleague.userId, L"R");
        peerName = colleague.name.c_str();
    } else if (peer.kind == PeerKind::Web) {
        const auto& visitor = static_cast<const strWebInfo&>(peer);
        ownText.Format(L"%d", ownId);
        peerText = CUtility::Instance()->CToW(std::string_view(visitor.visitorId, strnlen(visitor.visitorId, VISITOR_KEY_BYTES))).c_str();
        peerName = visitor.displayName.c_str();
    }
    // The own name is filled in only when a kind matched and the own record exists; for any other
    // kind all four texts stay empty.
    if (!ownText.IsEmpty() && me) ownName = me->name.c_str();
    CUtility& utility = *CUtility::Instance();
    char address[kAssistServerAddressBytes] = {};
    int size = sizeof address;
    utility.ReadIniString("File", "FileIP", address, size, "VekClient.ini");
    // Names and ids go in before Initialize; the relay address and port go in after it.
    m_pTalk->SetLocalName(ownName);
    m_pTalk->SetPeerName(peerName);
    m_pTalk->SetLocalId(ownText);
    m_pTalk->SetPeerId(peerText);
    m_pTalk->Initialize(mode);
    m_pTalk->SetServerAddress(utility.CToW(address).c_str());
    m_pTalk->SetServerPort(utility.ReadIniInt("File", "FilePortTCP", "VekClient.ini"));
}

// ---------------------------------------------------------------- events

void CSCtrlDlg::OnRemoteEvent(DISPID event) {
    // Without a peer the kind counts as Group, so no code reaches the page, but refusal and stop
    // still close the panel.
    const PeerKind kind = m_pPeer ? m_pPeer->kind : PeerKind::Group;
    const bool colleague = kind == PeerKind::User;
    const bool visitor = kind == PeerKind::Web;
    CWnd* page = GetParent();
    switch (event) {
    case REMOTE_INVITE:
        // Posted, so the page handles it after this event callback has returned.
        if (colleague || visitor) page->PostMessage(WM_STRL_SEND, colleague ? MSG_STRL_USER : MSG_STRL_WEB);
        return;
    case REMOTE_REFUSED:
        if (colleague || visitor)
            page->PostMessage(WM_STRL_SEND, colleague ? MSG_STRL_REFUSE_USER : MSG_STRL_REFUSE_WEB);
        // WindowProc turns this into HidePanel, which tells the page and stops the session.
        PostMessage(WM_STRL_STOP);
        return;
    case REMOTE_STOPPED:
        if (colleague || visitor) page->PostMessage(WM_STRL_SEND, colleague ? MSG_STRL_CANCEL_USER : MSG_STRL_CANCEL_WEB);
        PostMessage(WM_STRL_STOP);
        return;
    default: return;
    }
}

LRESULT CSCtrlDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_STRL_STOP:
    // Both messages hide the panel and are not passed to the base.
    case WM_STRL_REFUSED: HidePanel(); return 0;
    // Repaints the white background on every size change.
    case WM_SIZE: Invalidate(); return ChatPanelDlg::WindowProc(message, wParam, lParam);
    default: return ChatPanelDlg::WindowProc(message, wParam, lParam);
    }
}

void CSCtrlDlg::HidePanel() {
    // wParam 0 tells the page the panel is hidden; the session is stopped after that.
    GetParent()->SendMessage(WM_STRL_PANEL, 0, 0);
    StopAssist();
}

void CSCtrlDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
}
