/*
 * Shows one file transfer with the chat peer and drives a COM transfer component through it. The
 * component's events come back through m_sink into OnParcelEvent. The page sets the path and size
 * and then calls StartTransfer. For a colleague, a background TCP query asks the relay for its
 * address and ports; the answer returns to the window as WM_RELAY_ANSWER, and only then is the
 * component configured and started. For a visitor, configuration and start happen at once. The
 * counters m_nTransfer and m_nQuery make stop messages and relay answers from an earlier run
 * harmless. Strip visibility, notices and finished pictures go to the page by SendMessage.
 */
#include "chat/CFileDlg.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <vector>

#include "CComBSTR.h"
#include "chat/CChatDlg.h"
#include "chat/ChatClock.h"
#include "chat/ChatMessages.h"
#include "chat/FileNames.h"
#include "CFrameWriter.h"
#include "CInfoMgr.h"
#include "ComRuntime.h"
#include "common/CTextInfo.h"
#include "common/ShowSkinMessageBox.h"
#include "CPaintDC.h"
#include "CUtility.h"
#include "DialogTemplate.h"
#include "MsgCodes.h"
#include "SystemMessageBox.h"
#include "TcpQuery.h"
#include "Utf8.h"
#include "VekParcel.h"
#include "common/SkinColours.h"

namespace {

// Passed to the component as the peer port for every visitor transfer.
constexpr int kVisitorPort = 8001;
// The query waits at most 5 s and reads up to 1024 bytes. At least 13 are needed to hold the
// address at bytes 5 to 8 and the two ports at bytes 9 to 12.
constexpr int kRelayQueryMs = 5000;
constexpr int kRelayIdBytes = 17;
constexpr std::size_t kRelayReplyMax = 1024;
constexpr std::size_t kRelayReplyBytes = 13;
// The cap on the GBK name bytes in a '5' frame.
constexpr int kMaxNameBytes = 255;
constexpr COLORREF kFileFrameColour = 0xE8D8CC;

const wchar_t* const kOffering = L"发送文件请求";
const wchar_t* const kMoving = L"正在发送文件";
const wchar_t* const kWaiting = L"等待对方接受文件";

// The template's positions are only a start; SetSkin and Relayout move the controls to the real
// width.
const bool registeredCFileDlg = DialogTemplates::Register(DialogTemplate{
    CFileDlg::IDD, 400, 45, WS_CHILD, 0, L"",
    {
        {CFileDlg::IDC_CANCEL, L"Button", {370, 15, 395, 35}, WS_VISIBLE | BS_PUSHBUTTON, L"取消"},
        {CFileDlg::IDC_PROGRESS, L"msctls_progress32", {200, 15, 360, 38}, WS_VISIBLE, L""},
        {CFileDlg::IDC_NAME, L"Static", {8, 4, 108, 24}, WS_VISIBLE | SS_NOPREFIX, kOffering},
        {CFileDlg::IDC_FILE, L"Button", {8, 23, 158, 39}, WS_VISIBLE | BS_PUSHBUTTON, L""},
        {CFileDlg::IDC_STATUS, L"Static", {200, 18, 400, 32}, WS_VISIBLE | SS_NOPREFIX, kWaiting},
    }});

// The query: 0x80, its length, 0, 'a', the direction, "own 0x02 peer" in 17
// NUL-padded bytes, 0x01.
std::string RelayRequest(int receive, const std::string& ids) {
    // The request is always 25 bytes, and bytes 2, 3 and 6 stay zero. Ids longer than 17 bytes are
    // cut. For example, "12\x02" + "34" fills bytes 7 to 11, and the rest stays NUL.
    std::string request(25, '\0');
    request[0] = static_cast<char>(0x80);
    request[1] = 25;
    request[4] = 'a';
    // Only the low 8 bits of the direction are sent.
    request[5] = static_cast<char>(receive & 0xFF);
    std::copy_n(ids.begin(), std::min<std::size_t>(ids.size(), kRelayIdBytes), request.begin() + 7);
    request[24] = 1;
    return request;
}

int Port16(const std::string& reply, std::size_t at) {
    // Reads 16 bits low byte first. For example, bytes 0x41 0x1F give 8001. The caller must ensure
    // that at + 1 is inside the reply.
    return static_cast<unsigned char>(reply[at]) | static_cast<unsigned char>(reply[at + 1]) << 8;
}

// Relay queries under way, which no panel waits for: each ends within its
// time-out, and those still running when the program ends are waited for then.
void KeepUntilDone(std::future<void> query) {
    static std::vector<std::future<void>> running;
    // Finished futures are dropped on each call, so the list holds only running queries.
    std::erase_if(running, [](const std::future<void>& q) {
        return q.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    // The future is kept because destroying a std::async future waits for its task. Dropping it
    // here would block the user interface until the query ended.
    running.push_back(std::move(query));
}

}  // namespace

CFileDlg::CFileDlg(CChatDlg* page)
    : ChatPanelDlg(IDD, page), m_sink(DIID_IVekParcelEvents, [this](DISPID event, long long value) { return OnParcelEvent(event, value); }),
      m_pPage(page) {
    ReadRelaySetting();
}

CFileDlg::~CFileDlg() {
    // Unadvising and stopping the component comes before the held file is removed.
    ReleaseComponent();
    DropHeldFile();
}

// The panel deletes itself once its window is gone, so it must be created with new.
void CFileDlg::PostNcDestroy() { delete this; }

void CFileDlg::ReadRelaySetting() {
    CUtility& utility = *CUtility::Instance();
    char host[1025] = {};
    int size = sizeof host;
    utility.ReadIniString("File", "FileIP", host, size, "VekClient.ini");
    m_strRelayHost = host;
    m_nRelayPort = utility.ReadIniInt("File", "FilePortTCP", "VekClient.ini");
}

void CFileDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_CANCEL, m_btnCancel);
    DDX_Control(dx, IDC_PROGRESS, m_progress);
    DDX_Control(dx, IDC_NAME, m_stcName);
    DDX_Control(dx, IDC_FILE, m_btnFile);
    DDX_Control(dx, IDC_STATUS, m_stcStatus);
}

BOOL CFileDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // A failed load leaves m_pParcel null, and StartTransfer then returns false.
    LoadComponent();
    SetSkin();
    return TRUE;
}

// ---------------------------------------------------------------- the component

void CFileDlg::LoadComponent() {
    IClassFactory* factory = nullptr;
    const HRESULT loaded =
        CoGetClassObjectFromModule(kVekParcelModule, CLSID_VekParcel, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    // Only a missing module is reported to the operator; any other failure is silent.
    if (loaded == CO_E_DLLNOTFOUND) {
        AfxMessageBox(L"VekParcel.dll加载失败");
        return;
    }
    if (FAILED(loaded) || !factory) return;
    factory->CreateInstance(nullptr, IID_IVekParcel, reinterpret_cast<void**>(&m_pParcel));
    factory->Release();
    IConnectionPointContainer* container = nullptr;
    // If the container or the connection point cannot be had, the component works without sending
    // events. The cookie is kept for Unadvise.
    if (!m_pParcel ||
        FAILED(m_pParcel->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))))
        return;
    IConnectionPoint* point = nullptr;
    if (SUCCEEDED(container->FindConnectionPoint(DIID_IVekParcelEvents, &point))) {
        point->Advise(&m_sink, &m_dwCookie);
        point->Release();
    }
    container->Release();
}

void CFileDlg::ReleaseComponent() {
    if (!m_pParcel) return;
    IConnectionPointContainer* container = nullptr;
    IConnectionPoint* point = nullptr;
    // Unadvise is attempted only when Advise produced a cookie.
    if (m_dwCookie &&
        SUCCEEDED(m_pParcel->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) {
        if (SUCCEEDED(container->FindConnectionPoint(DIID_IVekParcelEvents, &point))) {
            point->Unadvise(m_dwCookie);
            point->Release();
        }
        container->Release();
    }
    // The component is stopped before its last reference here is released.
    m_pParcel->Stop();
    m_pParcel->Release();
    m_pParcel = nullptr;
}

HRESULT CFileDlg::AcceptOffer(const wchar_t* path) {
    // While a file is held, accepting means moving the held file to path, not the component's
    // Accept.
    if (!m_strHeldFile.IsEmpty()) return KeepHeldFile(path);
    if (!m_pParcel) return E_FAIL;
    const HRESULT placed = m_pParcel->put_FilePath(path);
    // If the path cannot be set, Accept is skipped and that error is returned.
    return FAILED(placed) ? placed : m_pParcel->Accept();
}

// ---------------------------------------------------------------- look

void CFileDlg::SetSkin() {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    // Positions follow the client width w. The status text starts at the middle, and the progress
    // bar leaves 240 px beside it.
    m_stcName.MoveWindow(8, 4, 100, 20);
    m_stcName.SetTextColor(0x2E2E2E);
    m_btnFile.MoveWindow(8, 23, 150, 16);
    m_btnFile.SetTextColor(0xF05200);
    m_btnFile.SetSkin(L"chatButFile", 1, 20);
    m_btnCancel.MoveWindow(w - 10, 15, 25, 20);
    m_btnCancel.SetTextColor(0x4849F7);
    m_btnCancel.SetCursor(LoadCursor(nullptr, IDC_HAND));
    m_progress.MoveWindow(200, 15, w - 240, 23);
    m_stcStatus.MoveWindow(w / 2, 18, 200, 14);
    m_stcStatus.SetTextColor(0x3F3F3F);
}

void CFileDlg::Relayout() {
    // A hidden panel is not laid out.
    if (!IsWindowVisible()) return;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    m_btnCancel.MoveWindow(w - 30, 15, 25, 20);
    m_progress.MoveWindow(200, 15, w - 240, 23);
    m_stcStatus.MoveWindow(w / 2, 18, 200, 16);
}

void CFileDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kWhite);
    dc.Draw3dRect(&client, kFileFrameColour, kFileFrameColour);
}

// ---------------------------------------------------------------- the page's calls

void CFileDlg::SetFilePath(const wchar_t* path) {
    m_strFilePath = path ? path : L"";
    // The picture flag comes from the file name alone and decides every later branch for this
    // transfer.
    m_nPicture = FileNames::IsPictureName(m_strFilePath.str()) ? 1 : 0;
}

void CFileDlg::SetFileSize(std::int64_t size) {
    m_nFileSize = size;
    // The range is the full size, so SetPos64 with the bytes done fills the bar in proportion.
    m_progress.SetRange64(size);
}

bool CFileDlg::StartTransfer(strPeerInfo* peer, int receive) {
    if (!m_pParcel || !peer) return false;
    // The previous run is stopped and any held file dropped. The new m_nTransfer number makes a
    // stop posted by the earlier run no longer match.
    StopComponent();
    DropHeldFile();
    ++m_nTransfer;
    m_pPeer = peer;
    m_nDirection = receive;
    // Only an outgoing picture is tracked, so that PictureEnded can tell the page once.
    m_bSendingPicture = receive == 0 && m_nPicture;
    m_nBytesDone = 0;
    m_tStart = m_tLastShown = 0;
    if (Colleague()) {
        // For a colleague, true is returned before the relay answers; a failure then shows up in
        // OnRelayAnswer.
        QueryRelay();
        return true;
    }
    // For a visitor, the result is false if any configuration step or the start fails.
    return Visitor() && ConfigureVisitor() && StartComponent();
}

bool CFileDlg::Cancel() {
    // Order: busy cleared, '6' sent to a colleague, the page hides the strip, then the component
    // stops.
    m_nBusy = 0;
    SendControl('6');
    m_pPage->SendMessage(WM_FILE_PANEL, 0);
    StopComponent();
    return true;
}

// Carries the current transfer number; WindowProc stops the component only if no new transfer
// began meanwhile.
void CFileDlg::PostStop() { PostMessage(WM_FILE_FINISHED, 0, m_nTransfer); }

void CFileDlg::ForgetOffer() {
    DropHeldFile();
    PictureEnded();
    PostStop();
}

// Whatever stops the component ends the picture it carried: a new transfer
// in either direction, a cancel, the stop after an end.
void CFileDlg::StopComponent() {
    // Raising m_nQuery makes any relay answer still on its way be ignored.
    ++m_nQuery;
    if (m_pParcel) m_pParcel->Stop();
    PictureEnded();
}

void CFileDlg::PictureEnded() {
    if (!m_bSendingPicture) return;
    // Cleared before the page is told, so later calls while stopping do not tell it again.
    m_bSendingPicture = false;
    m_pPage->OnPictureGone();
}

// ---------------------------------------------------------------- starting

// The relay's answer comes back to this thread as WM_RELAY_ANSWER; the
// query never holds the user interface up, nor does an earlier one.
void CFileDlg::QueryRelay() {
    const unsigned query = ++m_nQuery;
    const std::string ids = std::to_string(CInfoMgr::Instance()->GetUserId()) + '\x02' +
                            std::to_string(Colleague()->userId);
    // Each query gets a fresh answer slot. A thread from an older query writes only into its own
    // slot, and its message then fails the query check.
    m_relayAnswer = std::make_shared<std::optional<RelayPlace>>();
    // The lambda copies everything it needs, including the window handle, so the thread never
    // touches the panel.
    KeepUntilDone(std::async(std::launch::async, [host = m_strRelayHost, port = m_nRelayPort, ids,
                                                  receive = m_nDirection, window = m_hWnd, query,
                                                  answer = m_relayAnswer] {
        *answer = AskRelay(host, port, ids, receive);
        ::PostMessage(window, WM_RELAY_ANSWER, query);
    }));
}

std::optional<CFileDlg::RelayPlace> CFileDlg::AskRelay(const std::string& host, int port, const std::string& ids,
                                                      int receive) {
    const std::optional<std::string> reply =
        sys::TcpQuery::Exchange(host, port, RelayRequest(receive, ids), kRelayReplyMax, kRelayQueryMs);
    // No reply, or a reply shorter than 13 bytes, counts as no answer.
    if (!reply || reply->size() < kRelayReplyBytes) return std::nullopt;
    char address[16];
    std::snprintf(address, sizeof address, "%u.%u.%u.%u", static_cast<unsigned char>((*reply)[5]),
                  static_cast<unsigned char>((*reply)[6]), static_cast<unsigned char>((*reply)[7]),
                  static_cast<unsigned char>((*reply)[8]));
    return RelayPlace{address, Port16(*reply, 9), Port16(*reply, 11)};
}

// An unanswered query leaves the relay unset: the component then reports
// that it found no server.
void CFileDlg::OnRelayAnswer(unsigned query) {
    // A stale query number, or an answer already used, is ignored.
    if (query != m_nQuery || !m_relayAnswer) return;
    const std::optional<RelayPlace> place = *m_relayAnswer;
    m_relayAnswer.reset();
    // If the peer is no longer a colleague or the component is gone, the answer is dropped without
    // a notice.
    if (!Colleague() || !m_pParcel) return;
    if (!ConfigureColleague(place.value_or(RelayPlace{})) || !StartComponent()) OnConnected(PARCEL_NO_SERVER);
}

bool CFileDlg::ConfigureFile() {
    const CComBSTR ownId(std::to_wstring(CInfoMgr::Instance()->GetUserId()).c_str());
    // The chain of && stops at the first failing put, and the rest are not attempted.
    return SUCCEEDED(m_pParcel->put_FilePath(m_strFilePath)) && SUCCEEDED(m_pParcel->put_FileSize(m_nFileSize)) &&
           SUCCEEDED(m_pParcel->put_OwnId(ownId));
}

bool CFileDlg::ConfigureColleague(const RelayPlace& place) {
    const CComBSTR peerId(std::to_wstring(Colleague()->userId).c_str());
    const CComBSTR address(CUtility::Instance()->CToW(place.address).c_str());
    // The relay's one address serves as both peer and relay address. Its first port goes to the
    // peer and its second to the relay.
    return ConfigureFile() && SUCCEEDED(m_pParcel->put_PeerId(peerId)) &&
           SUCCEEDED(m_pParcel->put_PeerKind(PARCEL_COLLEAGUE)) && SUCCEEDED(m_pParcel->put_PeerAddress(address)) &&
           SUCCEEDED(m_pParcel->put_PeerPort(place.rendezvousPort)) &&
           SUCCEEDED(m_pParcel->put_RelayAddress(address)) && SUCCEEDED(m_pParcel->put_RelayPort(place.relayPort)) &&
           SUCCEEDED(m_pParcel->put_Content(m_nPicture ? PARCEL_PICTURE : PARCEL_FILE));
}

bool CFileDlg::ConfigureVisitor() {
    const strWebInfo& visitor = *Visitor();
    // The visitor key is read up to its first NUL, or VISITOR_KEY_BYTES at most. requestField2
    // gives the peer address.
    const CComBSTR key(CUtility::Instance()->CToW(std::string_view(visitor.visitorId, strnlen(visitor.visitorId, VISITOR_KEY_BYTES))).c_str());
    const CComBSTR address(visitor.requestField2.c_str());
    return ConfigureFile() && SUCCEEDED(m_pParcel->put_PeerId(key)) &&
           SUCCEEDED(m_pParcel->put_PeerKind(PARCEL_VISITOR)) && SUCCEEDED(m_pParcel->put_PeerAddress(address)) &&
           SUCCEEDED(m_pParcel->put_PeerPort(kVisitorPort));
}

bool CFileDlg::StartComponent() { return SUCCEEDED(m_pParcel->Start(m_nDirection)); }

// ---------------------------------------------------------------- events

// An event the component does not define is no business of the page's.
HRESULT CFileDlg::OnParcelEvent(DISPID event, long long value) {
    // Unknown events get S_FALSE. An incoming offer returns its handler's result to the component.
    switch (event) {
    case PARCEL_OFFERED: OnOffered(); return S_OK;
    case PARCEL_CONNECTED: OnConnected(static_cast<long>(value)); return S_OK;
    case PARCEL_PROGRESS: OnProgress(value); return S_OK;
    case PARCEL_FINISHED: OnFinished(); return S_OK;
    case PARCEL_REQUEST_SENT: OnRequestSent(); return S_OK;
    case PARCEL_INCOMING: return OnIncoming(value);
    case PARCEL_NOTICE: m_pPage->SendMessage(WM_FILE_NOTICE); return S_OK;
    default: return S_FALSE;
    }
}

void CFileDlg::OnOffered() {
    // A picture never shows the strip. '5' goes out only when the peer is a colleague.
    if (!m_nPicture) ShowStrip(true);
    SendControl('5');
}

void CFileDlg::OnConnected(long state) {
    m_nBusy = 1;
    // Any state other than direct, 2 or relayed counts as failure.
    const bool failed = state != PARCEL_DIRECT && state != 2 && state != PARCEL_RELAYED;
    // A picture that connects shows nothing. Otherwise the clock starts here, so speed counts from
    // the connection.
    if (m_nPicture && !failed) return;
    m_tStart = m_tLastShown = ChatClock::Now();
    switch (state) {
    case PARCEL_DIRECT:
    case 2: m_pPage->AppendMessage(0, L"已经建立UDP直连"); break;
    case PARCEL_RELAYED: m_pPage->AppendMessage(0, L"已经建立TCP中转"); break;
    case PARCEL_RELAY_TOO_LARGE: m_pPage->AppendMessage(0, L"TCP中转文件大小不能超过5M"); break;
    case PARCEL_NO_SERVER: m_pPage->AppendMessage(0, L"连接服务器失败"); break;
    default: m_pPage->AppendMessage(0, L"未知连接消息"); break;
    }
    if (failed) FailTransfer();
}

// A picture that fails ends like a file, so neither side waits for it for ever.
void CFileDlg::FailTransfer() {
    m_nBusy = 0;
    // Only the receiving side tells a colleague that the transfer ended.
    if (m_nDirection == 1) SendControl('6');
    PictureEnded();
    ShowStrip(false);
    PostStop();
}

void CFileDlg::OnProgress(long long bytesDone) {
    CString name;
    m_stcName.GetWindowText(name);
    // The first progress event switches the caption and shows the file name; later ones only
    // update the numbers.
    if (name != kMoving) {
        m_stcName.SetWindowText(kMoving);
        m_btnFile.SetWindowText(FileName());
    }
    m_nBytesDone = bytesDone;
    UpdateProgress();
}

void CFileDlg::OnFinished() {
    m_progress.SetPos64(0);
    m_nBusy = 0;
    // The ends are: a received picture, a sent picture (stopped, and the page told), a received
    // file shown, and a sent file announced.
    if (m_nDirection == 1 && m_nPicture) return OnReceivedPictureFinished();
    if (m_nDirection == 0 && m_nPicture) {
        PostStop();
        PictureEnded();
        return;
    }
    if (m_nDirection == 1) {
        m_pPage->ShowReceivedFile(m_strFilePath);
    } else {
        m_pPage->AppendMessage(0, FileName() + L"发送完成");
    }
    EndTransfer();
}

// What came as a picture is shown only when it is one; anything else is
// offered like any received file.
void CFileDlg::OnReceivedPictureFinished() {
    PostStop();
    if (FileNames::HoldsPicture(m_strFilePath.str())) {
        // The page gets a pointer to m_strFilePath, which SendMessage lets it read before this
        // returns.
        m_pPage->SendMessage(WM_FILE_FINISHED, reinterpret_cast<WPARAM>(&m_strFilePath));
        return;
    }
    CUtility::Instance()->WriteToLog("CFileDlg: a received picture holds no picture; it is offered as a file");
    HoldAsOffer();
}

// Its bytes are here already: they wait where they came in until the
// operator saves them elsewhere or refuses them, and go with the panel.
void CFileDlg::HoldAsOffer() {
    m_strHeldFile = m_strFilePath;
    // The name shown is the one TakeIncomingPicture stored, not the path the bytes were kept
    // under.
    m_pPage->ShowIncomingOffer(m_strOfferedName);
}

// A file moved to another file system is copied there, over a file the
// operator chose to replace as rename replaces it, and removed here. One
// that cannot go there stays held: the operator may choose again.
HRESULT CFileDlg::KeepHeldFile(const wchar_t* path) {
    const std::filesystem::path from = sys::Utf8::FromWide(m_strHeldFile.str());
    const std::filesystem::path to = sys::Utf8::FromWide(path);
    std::error_code error;
    // Rename is tried first. If it fails, a copy that overwrites is tried, and the same error_code
    // carries the last failure.
    std::filesystem::rename(from, to, error);
    if (error) std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        CUtility::Instance()->WriteToLog(
            ("CFileDlg: a held file could not be saved where the operator chose: " + error.message()).c_str());
        return E_FAIL;
    }
    // Removes the source left behind by a copy. After a rename there is nothing to remove, and the
    // error is ignored.
    DropHeldFile();
    SetFilePath(path);
    m_pPage->ShowReceivedFile(m_strFilePath);
    return S_OK;
}

void CFileDlg::DropHeldFile() {
    if (m_strHeldFile.IsEmpty()) return;
    std::error_code ignored;
    std::filesystem::remove(sys::Utf8::FromWide(m_strHeldFile.str()), ignored);
    m_strHeldFile.Empty();
}

void CFileDlg::EndTransfer() {
    m_stcStatus.SetWindowText(L"");
    ShowStrip(false);
    PostStop();
}

void CFileDlg::OnRequestSent() {
    // The waiting strip is shown only when there is a component, RequestCheck does not return
    // S_OK, and the file is not a picture.
    if (!m_pParcel || m_pParcel->RequestCheck() == S_OK || m_nPicture) return;
    m_stcStatus.SetWindowText(kWaiting);
    m_btnFile.SetWindowText(FileName());
    m_btnFile.SetToolTipText(FileName());
    m_stcName.SetWindowText(kOffering);
    m_progress.SetPos64(0);
    Invalidate();
    ShowStrip(true);
}

// A disabled panel asks the operator nothing: the offer is taken as it comes.
HRESULT CFileDlg::OnIncoming(long long size) {
    // The size is set before branching, so the progress range fits whichever path follows.
    SetFileSize(size);
    if (m_nPicture) {
        TakeIncomingPicture();
        return S_OK;
    }
    // A disabled panel accepts the offer with the file path already set.
    if (!IsWindowEnabled()) return SUCCEEDED(m_pParcel->Accept()) ? S_OK : E_FAIL;
    m_pPage->ShowIncomingOffer(FileName());
    return S_OK;
}

// A picture is kept under "CatchScreen\" at once: under the name it came with
// when that begins with 0x03, else under a new GUID.
void CFileDlg::TakeIncomingPicture() {
    CUtility& utility = *CUtility::Instance();
    const std::filesystem::path folder = utility.GetFullPath("CatchScreen\\");
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::wstring offered = m_strFilePath.str();
    // The offered name is kept safe for display, in case HoldAsOffer must later show the offer.
    m_strOfferedName = FileNames::SafeName(offered).c_str();
    const std::wstring name = FileNames::AsksToKeepName(offered)
                                  ? offered.substr(1)
                                  : utility.newGUID() + L"." + FileNames::Extension(offered);
    // FreePath picks the path in the folder that the bytes are written to.
    const std::wstring path = sys::Utf8::ToWide(FileNames::FreePath(folder, name).string());
    SetFilePath(path.c_str());
    // If accepting fails, the transfer ends as a failure and the peer is told when receiving.
    if (FAILED(AcceptOffer(path.c_str()))) FailTransfer();
}

// ---------------------------------------------------------------- progress

void CFileDlg::UpdateProgress() {
    const std::time_t now = ChatClock::Now();
    if (!m_tStart) m_tStart = now;
    // The display updates at most once a second, and never within the first second.
    if (now == m_tLastShown || now - m_tStart < 1) return;
    // Speed is the average since start. For example, 3,145,728 bytes after 2 s gives "1.50M/S".
    const std::int64_t speed = m_nBytesDone / (now - m_tStart);
    m_tLastShown = now;
    m_stcStatus.SetWindowText(L"速度：" + SizeText(speed) + L"/S  " + SizeText(m_nBytesDone) + L"/" +
                              SizeText(m_nFileSize));
    m_progress.SetPos64(m_nBytesDone);
    Invalidate();
}

CString CFileDlg::SizeText(std::int64_t bytes) {
    wchar_t text[64];
    // The limits are strict: exactly 1024 shows "1024byte", 1536 shows "1k", and 2,097,152 shows
    // "2.00M".
    if (bytes > 1048576) {
        std::swprintf(text, 64, L"%.2fM", static_cast<double>(bytes) / 1048576.0);
    } else if (bytes > 1024) {
        std::swprintf(text, 64, L"%lldk", static_cast<long long>(bytes / 1024));
    } else {
        std::swprintf(text, 64, L"%lldbyte", static_cast<long long>(bytes));
    }
    return text;
}

// ---------------------------------------------------------------- frames and messages

// To a colleague only: '5' offers the file, '6' ends the transfer. The size
// field is 32 bits; the component carries the real size.
void CFileDlg::SendControl(char subCode) {
    const strUserInfo* colleague = Colleague();
    if (!colleague) return;
    CFrameWriter frame(CFrameWriter::MAX_CAPACITY);
    // The frame holds the colleague's id, the sub-code and the capped size, plus the GBK name for
    // '5'. For example, a 5,000,000,000-byte file is sent as 2147483647.
    frame.AppendInt32(colleague->userId);
    frame.AppendByte(subCode);
    frame.AppendInt32(static_cast<std::int32_t>(std::min<std::int64_t>(m_nFileSize, INT32_MAX)));
    if (subCode == '5') frame.AppendBytes(FileNames::GbkName(FileName().str(), kMaxNameBytes));
    m_pPage->Send(MSG_SEND_FILE_USER, frame.Payload(), frame.Length());
}

void CFileDlg::ShowStrip(bool shown) { m_pPage->SendMessage(WM_FILE_PANEL, shown ? 1 : 0); }

CString CFileDlg::FileName() const { return FileNames::BaseName(m_strFilePath.str()).c_str(); }

strUserInfo* CFileDlg::Colleague() const {
    // Null when there is no peer or the peer is a visitor.
    return m_pPeer && m_pPeer->kind == PeerKind::User ? static_cast<strUserInfo*>(m_pPeer) : nullptr;
}

strWebInfo* CFileDlg::Visitor() const {
    return m_pPeer && m_pPeer->kind == PeerKind::Web ? static_cast<strWebInfo*>(m_pPeer) : nullptr;
}

BOOL CFileDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_CANCEL && HIWORD(wParam) == BN_CLICKED) {
        // Either answer consumes the click; only yes cancels.
        if (ShowSkinMessageBox(m_hWnd, CTextInfo::Instance()->Get(CTextInfo::MT0120), L"Vekora",
                               MB_YESNO | MB_ICONQUESTION, 0) == IDYES)
            Cancel();
        return TRUE;
    }
    return ChatPanelDlg::OnCommand(wParam, lParam);
}

LRESULT CFileDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Relayout runs first, and the message still reaches the base class.
    case WM_SIZE: Relayout(); break;
    case WM_FILE_FINISHED:
        // Only the stop carrying the current transfer number stops the component; one from an
        // earlier transfer is swallowed.
        if (wParam == 0 && static_cast<unsigned>(lParam) == m_nTransfer) StopComponent();
        return 0;
    case WM_RELAY_ANSWER: OnRelayAnswer(static_cast<unsigned>(wParam)); return 0;
    default: break;
    }
    return ChatPanelDlg::WindowProc(message, wParam, lParam);
}
