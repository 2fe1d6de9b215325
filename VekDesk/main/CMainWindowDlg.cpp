/*
 * Runs the operator's main window. It registers with CMsgProc, advises the COM page bridge with
 * itself as callback, and polls the receiver on TIMER_RECEIVE. OnRead sends each frame by its code
 * to a handler that updates the CInfoMgr records, stores leave-words and bulletins through
 * LocalMessageStore, opens notifications or passes the frame to the conversations window. The own
 * state lives in CInfoMgr::ChosenState and reaches the server only through SetState, which
 * shownState_ keeps from repeating itself. State3 tells a first logon from one after a lost link,
 * and ending_ lets only the first way of ending run EndClient.
 */
#include "main/CMainWindowDlg.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <optional>
#include <string>

#include "CData.h"
#include "CInfoMgr.h"
#include "CMenu.h"
#include "CMsgProc.h"
#include "common/CTextInfo.h"
#include "common/MyDetailsReply.h"
#include "common/CaptionHitTest.h"
#include "common/PayloadText.h"
#include "common/ShowSkinMessageBox.h"
#include "common/WebDialogPayload.h"
#include "ComRuntime.h"
#include "CStatic.h"
#include "CUtility.h"
#include "IdleTime.h"
#include "main/BridgeAdvice.h"
#include "main/ClientEnd.h"
#include "main/IdleAwayRule.h"
#include "main/GroupRecordMaker.h"
#include "main/LocalMessageStore.h"
#include "main/LogonReply.h"
#include "main/OperatorInfoFile.h"
#include "main/UserGroupLoader.h"
#include "main/VekDeskMessages.h"
#include "main/VisitorRecordMaker.h"
#include "MsgCodes.h"
#include "requests/CNotifyDlg.h"
#include "requests/WaitingTime.h"

namespace {

// Payload offsets where each visitor frame kind's text starts, handed to VisitorOf.
constexpr int kChatTextOffset = 41;
constexpr int kFileTextOffset = 44;
constexpr int kTalkTextOffset = 40;
constexpr int kBulletinTextOffset = 4;
constexpr int kBusSenderIdBytes = 4;
// kBusSenderIdBytes plus one state digit.
constexpr int kStateRecordBytes = 5;

constexpr std::size_t kAutoReplyFields = 5;
constexpr std::size_t kPhraseFields = 2;
constexpr std::size_t kOperatorFields = 3;
constexpr int kNotifyLeaveWord = 0;
constexpr int kNotifyBulletin = 1;

// Indexed by state 0 to 3; kHeadPictures uses the same index, so both arrays must keep the same
// count and order.
const wchar_t* const kStateTexts[] = {L"%d(离线)", L"%d(在线)", L"%d(忙碌)", L"%d(离开)"};
const wchar_t* const kHeadPictures[] = {L"Skin\\Default\\head_out.bmp", L"Skin\\Default\\head_nor.bmp",
                                        L"Skin\\Default\\head_busy.bmp", L"Skin\\Default\\head_away.bmp"};
constexpr int kStateCount = static_cast<int>(std::size(kStateTexts));
// All bits set; OnLinkState acts on no other value.
constexpr WPARAM kLinkLost = static_cast<WPARAM>(-1);
constexpr int kOnline = 1;
// Values of CInfoMgr::State3. While it is 0, a logon reply replaces the operator list and starts
// the request timers.
constexpr int kLoadStateLinkLost = 2;
constexpr int kLoadStateListed = 3;

bool IsKnownState(int state) { return state >= 0 && state < kStateCount; }

constexpr int kVisitorRowHeight = 23;
constexpr UINT kVisitorWaitingBitmap = 9097;
constexpr UINT kVisitorTalkingBitmap = 9098;
constexpr UINT kWebTimeSortMs = 1000;
const wchar_t* const kTalkingRow = L"%s\r\n正在对话中...";
const wchar_t* const kNoLogonReply = L"未能收到服务器的登录应答，请重新登录。";
// OnCloseButton acts this long after the click, through TIMER_BUT_CLOSE.
constexpr UINT kCloseButtonMs = 20;

// A visitor whose request was not accepted yet; null for any other peer.
strWebInfo* WaitingVisitor(strPeerInfo* peer) {
    if (!peer || peer->kind != PeerKind::Web) return nullptr;
    auto* visitor = static_cast<strWebInfo*>(peer);
    return visitor->requestTime != 0 ? visitor : nullptr;
}

}  // namespace

CMainWindowDlg::CMainWindowDlg(UINT templateId, CWnd* parent, CData* link, const MainForm& form)
    : CDialog(templateId, parent), form_(form) {
    // The pump learns of this window and its data link before the window exists.
    CMsgProc::Instance()->SetMainWnd(this);
    CMsgProc::Instance()->SetDataObject(link);
    handCursor_ = LoadCursor(nullptr, IDC_HAND);
}

// The pump forgets the window as its CMsg part goes. The bridge must not call
// a window that is gone: withdraw the advice unless another main window has
// advised since.
CMainWindowDlg::~CMainWindowDlg() {
    // The notifications report to this window; they go with it.
    notifications_.CloseAll();
    // Without a bridge, CreateBridge failed and there is no advice to withdraw.
    if (!comm_) return;
    // Withdrawn before Release, while comm_ is still held.
    BridgeAdvice::Withdraw(comm_, this, adviseCookie_);
    comm_->Release();
}

// May stay null; every use of host_ checks it.
void CMainWindowDlg::SetMainpWnd(CWnd* host) { host_ = host; }

void CMainWindowDlg::LoadUserTree() { operatorTree_.Load(*CInfoMgr::Instance()); }

// A new logon starts online: nothing an earlier logon chose comes back with it.
void CMainWindowDlg::AwaitLogonReply() {
    KeepChosenState(kOnline);
    // Read by the TIMER_LOGON_REPLY case and by a form that resumes before the reply.
    CInfoMgr::Instance()->LogonReplyAwaited = true;
    SetTimer(TIMER_LOGON_REPLY, LOGON_REPLY_MS);
}

// ---------------------------------------------------------------- start-up

void CMainWindowDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TREE, tree_);
    DDX_Control(dx, IDC_VISITORS, visitors_);
    DDX_Control(dx, IDC_AUTO_ACCEPT, autoAccept_);
    // The title and own-name ids come from the form; the other controls have fixed ids.
    DDX_Control(dx, form_.titleId, title_);
    DDX_Control(dx, form_.ownNameId, ownName_);
}

// The form lays itself out after this; the pump starts now.
BOOL CMainWindowDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // A failed bridge shows a box, and the window goes on without comm_.
    CreateBridge();
    visitors_.InsertColumn(0, L"", LVCFMT_LEFT, form_.visitorColumnWidth);
    visitors_.SetRowHeigt(kVisitorRowHeight);
    visitors_.LoadBitmapW(kVisitorWaitingBitmap, kVisitorTalkingBitmap);
    // Removes every current extended style and adds WS_EX_TOOLWINDOW, which keeps the window off
    // the taskbar.
    ModifyStyleEx(GetExStyle(), WS_EX_TOOLWINDOW);
    // Polling starts here, so frames can arrive before any logon reply.
    SetTimer(TIMER_RECEIVE, form_.receiveMs);
    return TRUE;
}

void CMainWindowDlg::CreateBridge() {
    // Recreating drops the reference held so far.
    if (comm_) comm_->Release();
    comm_ = nullptr;
    IUnknown* unknown = nullptr;
    IComm* comm = nullptr;
    HRESULT result = CoCreateInstance(CLSID_Comm, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unknown));
    if (SUCCEEDED(result)) {
        result = unknown->QueryInterface(IID_IComm, reinterpret_cast<void**>(&comm));
        // The IUnknown goes whatever QueryInterface returned; on success `comm` holds its own
        // reference.
        unknown->Release();
    }
    if (SUCCEEDED(result)) {
        result = BridgeAdvice::Advise(comm, this, &adviseCookie_);
        // A refused advice releases `comm`, so comm_ stays null and no reference is kept.
        if (FAILED(result)) comm->Release();
    }
    if (FAILED(result)) {
        ShowBox(L"COM初始化失败", MB_ICONEXCLAMATION);
        return;
    }
    // comm_ is set only once both steps succeeded.
    comm_ = comm;
}

// ------------------------------------------------------------ page bridge

HRESULT CMainWindowDlg::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ICallBack) {
        *object = static_cast<ICallBack*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// Neither AddRef nor Release counts: the window lives until PostNcDestroy deletes it, which is why
// the destructor withdraws the advice.
ULONG CMainWindowDlg::AddRef() { return 1; }

ULONG CMainWindowDlg::Release() { return 1; }

// ------------------------------------------------------------------ logon

void CMainWindowDlg::HandleMsgLogon(const CFrameReader& frame) {
    // Any other first byte, and an empty payload too, leaves the reply timer running, so
    // OnLogonReplyMissing follows.
    if (frame.ByteAt(0) != 'Y') return;
    CInfoMgr::Instance()->LogonReplyAwaited = false;
    KillTimer(TIMER_LOGON_REPLY);
    // The reply proper starts after the flag byte.
    LogonSucceed(frame.BytesFrom(1));
}

// The window stops taking frames, so nothing is accepted or stored for an
// operator it knows nothing of; the host logs on again.
void CMainWindowDlg::OnLogonReplyMissing() {
    // Cleared first so that the timer of a form that takes over finds nothing awaited.
    CInfoMgr::Instance()->LogonReplyAwaited = false;
    WriteToLog("the logon reply did not arrive; logging on again");
    // Stops taking frames before the box waits on the operator.
    KillTimer(TIMER_RECEIVE);
    ShowBox(kNoLogonReply, MB_ICONEXCLAMATION);
    if (host_) host_->SendMessage(WM_LOGON_AGAIN);
}

void CMainWindowDlg::LogonSucceed(std::string_view text) {
    CInfoMgr& store = *CInfoMgr::Instance();
    const LogonReply reply(text);
    // Without rights in the reply, Function keeps its earlier value.
    if (const std::optional<std::uint32_t> rights = reply.Rights()) store.Function = *rights;
    LoadUserInfo();
    // Only a first logon starts the request timers; a reconnection keeps the ones it had.
    if (store.State3 == 0) StartRequestTimers();
    SaveUserList(reply);
    // After AwaitLogonReply this is online, unless the operator chose another state since.
    SetState(ChosenState());
    OpenLocalDatabase();
}

void CMainWindowDlg::LoadUserInfo() {
    CInfoMgr& store = *CInfoMgr::Instance();
    const OperatorInfoFile file(OwnUserId());
    // Without the operator's info file, the dialog is cancelled.
    if (!file.Prepare()) {
        ShowBox(L"Error code:0x0001", MB_ICONERROR);
        OnCancel();
        return;
    }
    file.LoadInto(store);
    SetDlgItemText(form_.titleId, store.GetTitle().c_str());
    // RequestState 1 checks the auto-accept box.
    CheckDlgButton(IDC_AUTO_ACCEPT, static_cast<UINT>(store.RequestState));
}

void CMainWindowDlg::StartRequestTimers() {
    for (const MainForm::RequestTimer& timer : form_.logonTimers) SetTimer(timer.id, timer.elapse);
}

void CMainWindowDlg::SaveUserList(const LogonReply& reply) {
    if (CInfoMgr::Instance()->State3 == 0) {
        ReplaceOperators(reply);
    } else {
        UpdateOperators(reply);
    }
    // After this call the own record always exists, so `me` is never null.
    const strUserInfo* me = MakeOwnRecordWhenMissing();
    CString stateText;
    // The text is always the online form, while WPARAM carries me->state.
    stateText.Format(L"Vek %d(在线)", OwnUserId());
    if (host_) host_->SendMessage(WM_STATE_TEXT, static_cast<WPARAM>(me->state), reinterpret_cast<LPARAM>(&stateText));
    ShowOwnName(L"%s(%d)");
}

void CMainWindowDlg::ReplaceOperators(const LogonReply& reply) {
    CInfoMgr& store = *CInfoMgr::Instance();
    // The old records go first; the reply's list is the whole list.
    store.ClearUser();
    for (const LogonReply::Record& fields : reply.Operators()) {
        // A record needs exactly three fields here, unlike UpdateOperators, which also takes
        // longer ones.
        if (fields.size() != kOperatorFields) continue;
        auto* record = new strUserInfo();
        record->userId = PayloadText::Decimal(fields[0]);
        record->name = PayloadText::Wide(fields[1]);
        record->state = static_cast<std::int16_t>(PayloadText::Decimal(fields[2]));
        // The own record goes to SetMyInfo, not the colleague list.
        if (record->userId == OwnUserId()) {
            store.SetMyInfo(record);
        } else {
            store.InsertUser(record);
        }
    }
}

// After a lost link: only the states change. A record without its state
// field changes nothing.
void CMainWindowDlg::UpdateOperators(const LogonReply& reply) {
    for (const LogonReply::Record& fields : reply.Operators()) {
        // Longer records are taken, and their extra fields ignored.
        if (fields.size() < kOperatorFields) continue;
        CInfoMgr::Instance()->UpdateUser(PayloadText::Decimal(fields[0]), PayloadText::Decimal(fields[2]), L"");
    }
}

// A list that leaves the operator out would leave the window without its own
// record; the operator is online, since the server accepted the logon.
strUserInfo* CMainWindowDlg::MakeOwnRecordWhenMissing() {
    CInfoMgr& store = *CInfoMgr::Instance();
    if (strUserInfo* me = store.GetMyInfo()) return me;
    WriteToLog("the logon reply does not list the operator; using the user id as the name");
    auto* me = new strUserInfo();
    me->userId = OwnUserId();
    me->name = std::to_wstring(OwnUserId());
    // State 1, online.
    me->state = 1;
    store.SetMyInfo(me);
    return me;
}

void CMainWindowDlg::ShowOwnName(const wchar_t* format) {
    const strUserInfo* me = CInfoMgr::Instance()->GetMyInfo();
    // Without an own record, the name control keeps its text.
    if (!me) return;
    CString text;
    text.Format(format, me->name.c_str(), OwnUserId());
    SetDlgItemText(form_.ownNameId, text);
}

void CMainWindowDlg::OpenLocalDatabase() {
    // A failure is reported, not fatal.
    if (!LocalMessageStore::OpenForOperator(OwnUserId())) ReportDatabaseFailure();
}

// Hiding the window without a word would leave the operator with no client
// and no reason; the window stays, without chat records and stored messages.
void CMainWindowDlg::ReportDatabaseFailure() {
    const std::wstring text = L"本地数据库无法创建或打开：" + LocalMessageStore::DatabasePath(OwnUserId());
    CUtility::Instance()->WriteToLog(text);
    ShowBox(text.c_str(), MB_ICONERROR);
}

void CMainWindowDlg::OnResumeLogon() {
    // From now on, leave-words and bulletins already stored open no notification.
    resumed_ = true;
    CInfoMgr& store = *CInfoMgr::Instance();
    LoadUserTree();
    LoadUserList();
    ShowOwnName(L"%s (%d)");
    SetDlgItemText(form_.titleId, store.GetTitle().c_str());
    // While the link is down the own record shows offline, not the state chosen last.
    if (const strUserInfo* me = store.GetMyInfo(); me && me->state != 0) KeepChosenState(me->state);
    SetState(ChosenState());
    CheckDlgButton(IDC_AUTO_ACCEPT, static_cast<UINT>(store.RequestState));
    // Phrases are asked for only when the store holds none.
    if (store.GetPharseCount() == 0) SetTimer(TIMER_GET_PHRASE, form_.resumePhraseMs);
    for (const MainForm::RequestTimer& timer : form_.resumeTimers) SetTimer(timer.id, timer.elapse);
    // The form that took over before the logon's reply came waits for it as the first did.
    if (store.LogonReplyAwaited) SetTimer(TIMER_LOGON_REPLY, LOGON_REPLY_MS);
}

void CMainWindowDlg::OnSetState(WPARAM state) {
    // An unknown state is neither kept nor shown.
    if (!IsKnownState(static_cast<int>(state))) return;
    KeepChosenState(static_cast<int>(state));
    SetState(ChosenState());
}

// The store keeps it for the logon, not the window: a form that takes over
// (while the link is down, or before the logon reply) shows it too.
void CMainWindowDlg::KeepChosenState(int state) { CInfoMgr::Instance()->ChosenState = state; }

int CMainWindowDlg::ChosenState() const { return CInfoMgr::Instance()->ChosenState; }

void CMainWindowDlg::SetState(int state) {
    strUserInfo* me = CInfoMgr::Instance()->GetMyInfo();
    // Example: after a lost link shownState_ is 0, so SetState(1) after reconnection passes this
    // test and goes out again.
    if (!me || state == shownState_ || !IsKnownState(state)) return;
    const char digit = static_cast<char>('0' + state);
    // Offline is shown without sending. A refused send changes neither me->state nor shownState_,
    // so a later call tries again.
    if (state != 0 && !Send(MSG_CHANGE_STATE, &digit, 1)) return;
    me->state = static_cast<std::int16_t>(state);
    shownState_ = state;
    ShowHeadPicture(state);
    operatorTree_.ShowOwnState(state);
    CString text;
    // State 0 to 3 picks the text, filled with the own id.
    text.Format(kStateTexts[state], OwnUserId());
    if (host_) host_->SendMessage(WM_STATE_TEXT, static_cast<WPARAM>(state), reinterpret_cast<LPARAM>(&text));
}

void CMainWindowDlg::ShowHeadPicture(int state) {
    auto* head = static_cast<CStatic*>(GetDlgItem(IDC_HEAD));
    head->ShowWindow(SW_SHOW);
    // Picked by the same state index as kStateTexts.
    headPicture_.LoadFromFile(kHeadPictures[state]);
    head->SetBitmap(headPicture_);
}

// ---------------------------------------------------------------- presence

void CMainWindowDlg::OnListenAway() {
    const CInfoMgr& store = *CInfoMgr::Instance();
    const IdleAwayRule::Settings settings{store.Away, store.AwayTime, store.AwayState};
    if (const std::optional<int> next =
            IdleAwayRule::NextState(settings, shownState_, ChosenState(), sys::IdleTime::Idle())) {
        SetState(*next);
    }
}

// Online, busy or away, the own state shows offline while the link is down
// (nothing is sent over it), and the logon that brings the link back is
// taken as the same session's: no second set of records, groups, requests
// or notifications, and the state chosen last goes out again. Before the
// first logon reply there is no session to keep.
void CMainWindowDlg::OnLinkState(WPARAM state) {
    // Any other WPARAM, or a link lost before the own record exists, changes nothing.
    if (state != kLinkLost || !CInfoMgr::Instance()->GetMyInfo()) return;
    // Shows offline; SetState never sends state 0.
    SetState(0);
    LinkInterrupted();
}

void CMainWindowDlg::LinkInterrupted() {
    CInfoMgr& store = *CInfoMgr::Instance();
    std::vector<int> colleagues;
    for (const strUserInfo* user = store.GetUserList(); user; user = user->next) colleagues.push_back(user->userId);
    // Every colleague is set offline, and the tree is rebuilt to show it.
    for (const int userId : colleagues) store.UpdateUser(userId, 0, L"");
    LoadUserTree();
    // The next logon reply then updates states instead of replacing records, and starts no second
    // set of request timers.
    store.State3 = kLoadStateLinkLost;
}

// ----------------------------------------------------------------- frames

bool CMainWindowDlg::OnRead(const char* frame, const int& length) {
    const CFrameReader reader(frame, length);
    switch (reader.Code()) {
    case MSG_CHAT_USER:
    case MSG_CHAT_WEB:
    case MSG_CHAT_GROUP: HandleMsgChat(reader); return true;
    case MSG_SEND_FILE_USER:
    case MSG_SEND_FILE_WEB: HandleMsgSendFile(reader); return true;
    case MSG_VIDEO_USER:
    case MSG_VIDEO_WEB:
    case MSG_AUDIO_USER:
    case MSG_AUDIO_WEB:
    case MSG_STRL_USER:
    case MSG_STRL_WEB: HandleMsgVideo(reader); return true;
    case MSG_LOGON:
        HandleMsgLogon(reader);
        // Sent after every logon reply, including one refused by its flag byte.
        if (form_.announcesLogonDone) SendWindowMsg(WM_LOGON_DONE, 0, 0);
        return true;
    case MSG_CHANGE_STATE: HandleMsgChangeState(reader); return true;
    case MSG_GET_LEAVE_WORD: HandleMsgGetLeaveWord(reader); return true;
    case MSG_MY_INFO: HandleMsgMyInfo(reader); return true;
    case MSG_BULLETIN:
        // The notice strip is shown before the bulletin is read.
        ShowNoticeStrip(true);
        HandleMsgBulletin(reader);
        return true;
    case MSG_GET_BULLETIN:
        ShowNoticeStrip(true);
        HandleMsgGetBulletin(reader);
        return true;
    case MSG_GET_PHRASE: HandleMsgGetPhrase(reader); return true;
    case MSG_GET_AUTO_REPLY: HandleMsgGetAutoReply(reader); return true;
    // Posted, so the forced logout runs after this frame's handling returns.
    case MSG_LOGON_ELSEWHERE: PostMessage(WM_FORCED_LOGOUT, 0, MB_ICONEXCLAMATION); return true;
    case MSG_USER_STATE_LIST: HandleMsgUserStateList(reader); return true;
    case MSG_WEB_DIALOG: HandleMsgWebDialog(reader); return true;
    case MSG_CHAT_REQ: HandleMsgChatReq(reader); return true;
    case MSG_USER_GROUP: HandleUserGroup(reader); return true;
    // False leaves the frame to other readers.
    default: return false;
    }
}

void CMainWindowDlg::HandleMsgChat(const CFrameReader& frame) {
    // Plays for every chat frame, before its sender is known.
    PlayRequestSound();
    if (frame.Code() == MSG_CHAT_USER) {
        HandOnColleagueFrame(frame);
    } else if (frame.Code() == MSG_CHAT_WEB) {
        strWebInfo* visitor = VisitorOf(frame, kChatTextOffset, &VisitorRecordMaker::FillFromChatLine);
        if (!visitor) return DropShortFrame(frame, "HandleMsgChat");
        AddVisitorRowIfMissing(visitor);
        HandOn(visitor, frame);
    } else if (strGroupInfo* group = GroupRecordMaker::FromLine(frame, *CInfoMgr::Instance())) {
        HandOn(group, frame);
    } else {
        DropShortFrame(frame, "HandleMsgChat");
    }
}

void CMainWindowDlg::HandleMsgSendFile(const CFrameReader& frame) {
    if (frame.Code() == MSG_SEND_FILE_USER) return HandOnColleagueFrame(frame);
    strWebInfo* visitor = VisitorOf(frame, kFileTextOffset, &VisitorRecordMaker::FillFromFileText);
    if (!visitor) return DropShortFrame(frame, "HandleMsgSendFile");
    HandOn(visitor, frame);
}

void CMainWindowDlg::HandleMsgVideo(const CFrameReader& frame) {
    const short code = frame.Code();
    if (code == MSG_VIDEO_USER || code == MSG_AUDIO_USER || code == MSG_STRL_USER) return HandOnColleagueFrame(frame);
    strWebInfo* visitor = VisitorOf(frame, kTalkTextOffset, &VisitorRecordMaker::FillFromTalkText);
    if (!visitor) return DropShortFrame(frame, "HandleMsgVideo");
    HandOn(visitor, frame);
}

void CMainWindowDlg::HandleMsgWebDialog(const CFrameReader& frame) {
    const std::optional<int> state = WebDialogPayload::State(frame);
    if (!state) return DropShortFrame(frame, "HandleMsgWebDialog");
    CInfoMgr& store = *CInfoMgr::Instance();
    char key[VISITOR_KEY_SIZE];
    // The key sits at the same offset as in the other visitor frames.
    frame.KeyAt(VisitorRecordMaker::KEY_OFFSET, key);
    strWebInfo* visitor = store.FindWeb(key);
    if (visitor) {
        store.UpdateWeb(key, *state, *frame.Int32At(0), 0);
        visitor->state = static_cast<std::int16_t>(*state);
        // Only a frame that carries the third text replaces it.
        if (const std::optional<std::string_view> third = WebDialogPayload::ThirdText(frame))
            visitor->requestField2 = PayloadText::Wide(*third);
    } else {
        // An unknown visitor is recorded only when the dialog state is 1; any other state drops
        // the frame without a log line.
        if (*state != 1) return;
        visitor = VisitorOf(frame, WebDialogPayload::TEXT_OFFSET, &VisitorRecordMaker::FillFromDialogText);
        if (!visitor) return DropShortFrame(frame, "HandleMsgWebDialog");
        // Only forms that list dialog visitors add the row.
        if (form_.listsDialogVisitor) AddVisitorRowIfMissing(visitor);
    }
    // Only a visitor in state 1 gets the frame and the sound.
    if (visitor->state == 1) {
        HandOn(visitor, frame);
        PlayRequestSound();
    }
    // Every visitor that reaches here, known or new, is announced with its record.
    SendWindowMsg(WM_WEB_STATE_CHANGED, reinterpret_cast<WPARAM>(visitor), 0);
}

void CMainWindowDlg::HandleMsgGetLeaveWord(const CFrameReader& frame) {
    // Counted before the field check, so a malformed frame still raises the count.
    CountLeaveWord();
    const std::vector<RecordText> fields = PayloadText::WideFields(frame.TextFrom(0));
    if (fields.size() != LocalMessageStore::kLeaveWordFields) return;
    // A window made again by a form switch asks for everything again; what is stored was announced.
    if (!resumed_ || !LocalMessageStore::HasLeaveWord(fields)) OpenNotify(frame, kNotifyLeaveWord);
    LocalMessageStore::AddLeaveWord(fields);
}

void CMainWindowDlg::HandleMsgGetBulletin(const CFrameReader& frame) {
    const std::vector<RecordText> fields = PayloadText::WideFields(frame.TextFrom(0));
    if (fields.size() != LocalMessageStore::kStoredBulletinFields) return;
    // The second field is the shown text; it is stored as the third argument.
    ShowNotice(fields[1]);
    const bool added = LocalMessageStore::AddStoredBulletin(fields[0], fields[2], fields[1]);
    // Opened for a bulletin newly stored, or for any bulletin in a window that did not resume.
    if (added || !resumed_) OpenNotify(frame, kNotifyBulletin);
}

void CMainWindowDlg::HandleMsgBulletin(const CFrameReader& frame) {
    const std::optional<std::int32_t> senderId = frame.SenderId();
    if (!senderId) return DropShortFrame(frame, "HandleMsgBulletin");
    CountBulletin();
    // The text starts after the 4-byte sender id; only its first field is used.
    const RecordText content = PayloadText::Wide(PayloadText::Fields(frame.TextFrom(kBulletinTextOffset))[0]);
    ShowNotice(content);
    LocalMessageStore::AddNewBulletin(*senderId, content);
    // New bulletins use KIND_NEW_BULLETIN, stored ones kNotifyBulletin.
    OpenNotify(frame, CNotifyDlg::KIND_NEW_BULLETIN);
}

void CMainWindowDlg::HandleMsgMyInfo(const CFrameReader& frame) { MyDetailsReply::Store(frame.TextFrom(0)); }

void CMainWindowDlg::HandleMsgGetPhrase(const CFrameReader& frame) {
    const std::vector<RecordText> fields = PayloadText::WideFields(frame.TextFrom(0));
    // Extra fields beyond title and content are ignored.
    if (fields.size() < kPhraseFields) return DropShortFrame(frame, "HandleMsgGetPhrase");
    auto* phrase = new strPublicPhraseInfo();
    phrase->title = fields[0];
    phrase->content = fields[1];
    CInfoMgr::Instance()->InsertPublicPharse(phrase);
}

void CMainWindowDlg::HandleMsgGetAutoReply(const CFrameReader& frame) {
    const std::vector<std::string_view> fields = PayloadText::Fields(frame.TextFrom(0));
    // Any other field count leaves the auto-reply as it was, with no log line.
    if (fields.size() != kAutoReplyFields) return;
    CInfoMgr::Instance()->SetAutoReply(PayloadText::Decimal(fields[0]), PayloadText::Decimal(fields[1]),
                                       PayloadText::Wide(fields[2]), PayloadText::Decimal(fields[3]),
                                       PayloadText::Wide(fields[4]));
}

// A colleague's new state; a state the client does not know changes nothing.
void CMainWindowDlg::HandleMsgChangeState(const CFrameReader& frame) {
    const std::optional<std::int32_t> userId = frame.SenderId();
    if (!userId) return DropShortFrame(frame, "HandleMsgChangeState");
    // The own state is set through SetState, never by an echo.
    if (*userId == OwnUserId()) return;
    const int state = PayloadText::Decimal(frame.TextFrom(kBusSenderIdBytes));
    if (!IsKnownState(state)) return;
    // The tree is redrawn only when UpdateUser reports the user as changed.
    if (CInfoMgr::Instance()->UpdateUser(*userId, state, L"")) OnChangeTreeUser(*userId);
}

// The states after a reconnection: int32 user id and one state digit each.
// Every whole record counts, the last one too; a record whose digit is no
// known state is skipped.
void CMainWindowDlg::HandleMsgUserStateList(const CFrameReader& frame) {
    CInfoMgr& store = *CInfoMgr::Instance();
    // Example: a 12-byte payload gives records at 0 and 5; the last 2 bytes are ignored.
    for (int at = 0; frame.HasPayload(at + kStateRecordBytes); at += kStateRecordBytes) {
        // The digit after the id, minus '0'.
        const int state = *frame.ByteAt(at + kBusSenderIdBytes) - '0';
        if (IsKnownState(state)) store.UpdateUser(*frame.Int32At(at), state, L"");
    }
    store.State3 = kLoadStateListed;
    // The state chosen last goes out again now that the link is back.
    SetState(ChosenState());
    LoadUserTree();
}

// An auto-accept that the link refuses leaves the request waiting, as if
// auto-accept were off.
void CMainWindowDlg::HandleMsgChatReq(const CFrameReader& frame) {
    const std::optional<ChatRequestPayload::Request> request = ChatRequestPayload::Read(frame);
    if (!request) return DropShortFrame(frame, "HandleMsgChatReq");
    strWebInfo* visitor = RecordRequest(*request);
    // A new visitor's row shows the name alone until the visitor is accepted.
    if (VisitorRow(visitor) < 0) {
        visitors_.InsertItem(0, visitor->displayName.c_str());
        visitors_.SetItemData(0, reinterpret_cast<DWORD_PTR>(visitor));
    }
    // With auto-accept on, the waiting-time refresh stops; a successful accept ends the handling.
    if (CInfoMgr::Instance()->RequestState == 1) {
        KillTimer(TIMER_WEB_TIME_SORT);
        PlayRequestSound();
        if (SetWebRequest(visitor)) return;
    }
    // The request waits as a notification with call buttons, and the waiting-time refresh
    // restarts.
    OnWebRequest(visitor);
    SetTimer(TIMER_WEB_TIME_SORT, kWebTimeSortMs);
}

// The visitor is named as the server named it, without the number that
// visitor frames put before their names, so the accept carries the name the
// server sent. A visitor the store knows keeps its third request text.
strWebInfo* CMainWindowDlg::RecordRequest(const ChatRequestPayload::Request& request) {
    CInfoMgr& store = *CInfoMgr::Instance();
    const std::int64_t now = std::time(nullptr);
    if (strWebInfo* known = store.FindWeb(request.visitorId)) {
        // A known visitor is updated as present, with the new ids and first text.
        store.UpdateWeb(request.visitorId, 1, request.siteId, now, request.secondId,
                        PayloadText::Wide(request.firstText));
        known->displayName = PayloadText::Wide(request.name);
        return known;
    }
    auto* visitor = new strWebInfo();
    // A nonzero request time marks the visitor as waiting.
    visitor->requestTime = now;
    visitor->siteId = request.siteId;
    std::copy(std::begin(request.visitorId), std::end(request.visitorId), visitor->visitorId);
    std::copy(std::begin(request.secondId), std::end(request.secondId), visitor->secondId);
    visitor->state = 1;
    visitor->requestField0 = PayloadText::Wide(request.firstText);
    visitor->displayName = PayloadText::Wide(request.name);
    visitor->requestField2 = PayloadText::Wide(request.thirdText);
    store.InsertWeb(visitor);
    return visitor;
}

void CMainWindowDlg::HandleUserGroup(const CFrameReader& frame) {
    UserGroupLoader::Apply(frame.TextFrom(0), *CInfoMgr::Instance());
    LoadUserTree();
}

void CMainWindowDlg::HandOnColleagueFrame(const CFrameReader& frame) {
    const std::optional<std::int32_t> senderId = frame.SenderId();
    // A frame too short for a sender id is logged and dropped.
    if (!senderId) return DropShortFrame(frame, "a colleague's frame");
    // The peer is looked up by the sender id and handed on as found.
    HandOn(CInfoMgr::Instance()->FindUser(*senderId), frame);
}

strWebInfo* CMainWindowDlg::VisitorOf(const CFrameReader& frame, int textOffset,
                                  void (*fill)(strWebInfo&, std::string_view)) {
    std::unique_ptr<strWebInfo> record = VisitorRecordMaker::FromHead(frame);
    // A frame without a readable head gives null, and the caller logs it.
    if (!record) return nullptr;
    CInfoMgr& store = *CInfoMgr::Instance();
    // A known visitor is returned unchanged, and the new record is freed with `record`.
    if (strWebInfo* known = store.FindWeb(record->visitorId)) return known;
    fill(*record, frame.TextFrom(textOffset));
    // The store takes ownership of the record.
    strWebInfo* visitor = record.release();
    store.InsertWeb(visitor);
    return visitor;
}

void CMainWindowDlg::HandOn(const strPeerInfo* peer, const CFrameReader& frame) {
    CWnd* conversations = Conversations();
    // Without a live conversations window, the frame goes nowhere.
    if (!conversations || !conversations->GetSafeHwnd()) return;
    constexpr int kCodeBytes = CFrameReader::PAYLOAD_OFFSET - CFrameReader::CODE_OFFSET;
    // Starts at the code bytes, so the receiver gets the code and the payload as one span.
    const strPeerFrame handed{frame.Payload() - kCodeBytes, frame.PayloadLength() + kCodeBytes};
    // SendMessage returns only after handling, so `handed` on the stack stays valid throughout.
    conversations->SendMessage(WM_PEER_MESSAGE, reinterpret_cast<WPARAM>(peer), reinterpret_cast<LPARAM>(&handed));
}

void CMainWindowDlg::AddVisitorRowIfMissing(strWebInfo* visitor) {
    if (VisitorRow(visitor) >= 0) return;
    CString text;
    // A visitor listed this way shows as talking at once.
    text.Format(kTalkingRow, visitor->displayName.c_str());
    visitors_.InsertItem(0, text);
    visitors_.SetItemData(0, reinterpret_cast<DWORD_PTR>(visitor));
}

void CMainWindowDlg::PlayRequestSound() {
    if (CInfoMgr::Instance()->Sound) CUtility::Instance()->MyPlaySound("vocality\\Alarm3.wav");
}

void CMainWindowDlg::ShowNotice(const RecordText& content) { SetDlgItemText(form_.noticeLineId, content.c_str()); }

// The count only ever grows, one per leave-word frame.
void CMainWindowDlg::CountLeaveWord() { ShowCount(IDC_LEAVE_WORD, form_.leaveWordCaption, ++leaveWordCount_); }

void CMainWindowDlg::CountBulletin() { ShowCount(IDC_BULLETIN, form_.bulletinCaption, ++bulletinCount_); }

void CMainWindowDlg::ShowCount(int id, const wchar_t* caption, int count) {
    CString text;
    text.Format(caption, count);
    SetDlgItemText(id, text);
}

// The payload goes with its length: a bulletin's int32 sender id may hold
// zero bytes.
void CMainWindowDlg::OpenNotify(const CFrameReader& frame, int kind) {
    const std::string_view payload(frame.Payload(), static_cast<std::size_t>(frame.PayloadLength()));
    // Sent, not posted: `payload` points into the frame, which stays valid only during this call.
    SendMessage(WM_OPEN_NOTIFY, reinterpret_cast<WPARAM>(&payload), kind);
}

void CMainWindowDlg::OpenNotifyDlg(int kind, std::string_view payload) {
    // Opened without a peer, so FindFor never finds this toast.
    if (CNotifyDlg* toast = notifications_.Open(nullptr)) toast->SetContent(kind, payload);
}

void CMainWindowDlg::OnWebRequest(strWebInfo* visitor) {
    CNotifyDlg* toast = notifications_.Open(nullptr);
    if (!toast) return;
    toast->ShowCallButtons();
    toast->SetCallRequest(visitor);
}

// A peer with a notification shown gets the line there.
void CMainWindowDlg::OpenPulicMsg(strPeerInfo* peer, const char* text) {
    if (!peer || !text) return;
    // The peer's open notification is reused before a new one is opened.
    CNotifyDlg* toast = notifications_.FindFor(peer);
    if (!toast) toast = notifications_.Open(peer);
    if (toast) toast->SetNewMessage(peer, text);
}

void CMainWindowDlg::DropShortFrame(const CFrameReader& frame, const char* handler) const {
    char line[160];
    // Longer lines are cut at the buffer's 159 characters.
    std::snprintf(line, sizeof line, "%s dropped frame 0x%04x: %d payload bytes do not fit its layout",
                  handler, static_cast<unsigned>(static_cast<unsigned short>(frame.Code())), frame.PayloadLength());
    WriteToLog(line);
}

// ------------------------------------------------------- tree and list

void CMainWindowDlg::OnChangeTreeUser(int userId) {
    if (const HTREEITEM item = operatorTree_.FindUser(userId)) operatorTree_.ShowUserState(item);
}

BOOL CMainWindowDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    switch (id) {
        case IDOK:
        case IDCANCEL: return TRUE;  // Enter and Escape never close the main window.
        // Hides the window instead of minimising it.
        case IDC_MIN: ShowWindow(SW_HIDE); return TRUE;
        case IDC_HEAD: SendWindowMsg(WM_OPEN_SYSTEM_SET, 0, 0); return TRUE;
        case IDC_AUTO_ACCEPT: OnAutoAcceptClicked(); return TRUE;
        case ID_SEND_MESSAGE:
        case ID_CHAT_RECORDS:
        case ID_GROUP_BULLETIN:
        case ID_GROUP_CHAT: OnMenuItem(id); return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}

BOOL CMainWindowDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
    if (header.idFrom == IDC_TREE && header.code == NM_CLICK) {
        OnTreeClick();
    } else if (header.idFrom == IDC_TREE && header.code == NM_RCLICK) {
        OnTreeRightClick();
    } else if (header.idFrom == IDC_VISITORS && header.code == NM_RCLICK) {
        // Visitor list notifications carry an NMITEMACTIVATE, whose iItem is -1 off any row.
        OnListRightClick(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
    } else if (header.idFrom == IDC_VISITORS && header.code == NM_DBLCLK) {
        OnListDoubleClick(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
    } else {
        return CDialog::OnNotify(wParam, lParam, result);
    }
    return TRUE;
}

HTREEITEM CMainWindowDlg::TreeItemAtCursor() const {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    tree_.ScreenToClient(&cursor);
    // Tree clicks carry no point, so the cursor position at handling time is hit-tested.
    return tree_.HitTest(CPoint(cursor.x, cursor.y));
}

void CMainWindowDlg::OnTreeClick() { operatorTree_.ToggleGroup(TreeItemAtCursor()); }

void CMainWindowDlg::OnTreeRightClick() {
    const HTREEITEM item = TreeItemAtCursor();
    if (!item) return;
    tree_.SelectItem(item);
    // An item with children gets the group menu.
    if (tree_.ItemHasChildren(item)) PopUpMenu(IDR_GROUP_MENU);
    strUserInfo* record = operatorTree_.RecordOf(item);
    // The own record gets no operator menu; menuPeer_ keeps the record until OnMenuItem acts on
    // it.
    if (record && record != CInfoMgr::Instance()->GetMyInfo()) {
        menuPeer_ = record;
        PopUpMenu(IDR_OPERATOR_MENU);
    }
}

void CMainWindowDlg::OnTreeDoubleClick(CPoint point) {
    // `point` goes straight to the tree's HitTest, so it must be in the tree's client coordinates.
    strUserInfo* record = operatorTree_.RecordOf(tree_.HitTest(point));
    if (!record) return;
    if (record == CInfoMgr::Instance()->GetMyInfo()) {
        SendWindowMsg(WM_OPEN_SYSTEM_SET, 0, 0);
    } else {
        OpenChat(record);
    }
}

void CMainWindowDlg::OnListRightClick(int row) {
    // Item data is the visitor pointer stored when the row was inserted.
    auto* visitor = row < 0 ? nullptr : reinterpret_cast<strWebInfo*>(visitors_.GetItemData(row));
    if (!visitor) return;
    menuPeer_ = visitor;
    PopUpMenu(IDR_OPERATOR_MENU);
}

void CMainWindowDlg::OnListDoubleClick(int row) {
    if (auto* visitor = row < 0 ? nullptr : reinterpret_cast<strWebInfo*>(visitors_.GetItemData(row))) {
        SetWebRequest(visitor);
    }
}

bool CMainWindowDlg::SetWebRequest(strWebInfo* visitor) {
    if (!visitor) return false;
    // The chat opens before the accept is sent, and stays open if the link refuses it.
    OpenChat(visitor);
    if (!OnSendReq(*visitor)) {
        WriteToLog("the link refused a visitor's accept; the request still waits");
        return false;
    }
    // Reached only after a sent accept, which also turns the row to talking.
    CInfoMgr::Instance()->UpdateWeb(visitor->visitorId, visitor->state, visitor->siteId, 0);
    ShowTalkingRow(visitor);
    return true;
}

void CMainWindowDlg::OpenChat(strPeerInfo* peer) {
    if (CWnd* conversations = Conversations()) conversations->SendMessage(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(peer));
}

bool CMainWindowDlg::OnSendReq(const strWebInfo& visitor) {
    const std::string payload = ChatRequestPayload::Accept(visitor);
    return Send(MSG_CHAT_REQ, payload.data(), static_cast<short>(payload.size()));
}

void CMainWindowDlg::ShowTalkingRow(const strWebInfo* visitor) {
    const int row = VisitorRow(visitor);
    if (row < 0) return;
    CString text;
    text.Format(kTalkingRow, visitor->displayName.c_str());
    visitors_.SetItemText(row, 0, text);
}

int CMainWindowDlg::VisitorRow(const strWebInfo* visitor) const {
    for (int row = 0; row < visitors_.GetItemCount(); ++row) {
        // Rows are matched by record pointer, not by name.
        if (visitors_.GetItemData(row) == reinterpret_cast<DWORD_PTR>(visitor)) return row;
    }
    return -1;
}

// Rows of accepted visitors (request time 0) keep their text.
void CMainWindowDlg::OnWebTimeSort() {
    const std::int64_t now = std::time(nullptr);
    for (int row = 0; row < visitors_.GetItemCount(); ++row) {
        const auto* visitor = reinterpret_cast<const strWebInfo*>(visitors_.GetItemData(row));
        // Rows without a record, and accepted visitors, keep their text.
        if (!visitor || visitor->requestTime == 0) continue;
        CString text(visitor->displayName.c_str());
        text += L"\r\n";
        text += WaitingTime::Text(now - visitor->requestTime);
        visitors_.SetItemText(row, 0, text);
    }
}

void CMainWindowDlg::OnAutoAcceptClicked() {
    CInfoMgr& store = *CInfoMgr::Instance();
    // Written at once to the Request section of the operator's file, so the choice outlasts the
    // session.
    store.RequestState = IsDlgButtonChecked(IDC_AUTO_ACCEPT) == BST_CHECKED ? 1 : 0;
    CUtility::Instance()->WriteIniInt("Request", "State", store.RequestState,
                                      OperatorInfoFile(OwnUserId()).File().c_str());
}

// The hand-over the dialog was opened for; one already sent goes no more.
void CMainWindowDlg::OnDivert(int targetUserId, LPARAM tag) {
    const std::optional<std::string> payload = handOvers_.Take(tag, targetUserId);
    // When Take gives nothing, nothing is sent.
    if (payload) Send(MSG_TURN_DIALOG, payload->data(), static_cast<short>(payload->size()));
}

void CMainWindowDlg::PopUpMenu(UINT menuId) {
    CMenu menu;
    // A menu that fails to load opens nothing.
    if (!menu.LoadMenu(menuId)) return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // Commands from the menu come back to this window's OnCommand.
    menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

// The operator menu acts on the operator or visitor it was opened for, the
// group menu on the selected tree item.
void CMainWindowDlg::OnMenuItem(UINT id) {
    switch (id) {
    case ID_SEND_MESSAGE:
        // A visitor still waiting is accepted, as a double click on the row does.
        if (strWebInfo* waiting = WaitingVisitor(menuPeer_)) {
            SetWebRequest(waiting);
        } else if (menuPeer_) {
            OpenChat(menuPeer_);
        }
        break;
    case ID_CHAT_RECORDS:
        if (menuPeer_) SendWindowMsg(WM_OPEN_CHAT_MANAGER, reinterpret_cast<WPARAM>(menuPeer_), 0);
        break;
    case ID_GROUP_BULLETIN: {
        // The recipient is the selected tree item's text.
        const CString recipient = tree_.GetItemText(tree_.GetSelectedItem());
        SendWindowMsg(WM_OPEN_BULLETIN, 0, reinterpret_cast<LPARAM>(recipient.GetString()));
        break;
    }
    // Only ID_GROUP_CHAT reaches here from OnCommand.
    default: OnGroupChat(); break;
    }
}

void CMainWindowDlg::OnGroupChat() {
    CInfoMgr& store = *CInfoMgr::Instance();
    // A new group record in the store, holding the members of the selected tree item.
    strGroupInfo* group = store.InsertGroup();
    group->memberIds = operatorTree_.GroupChatMembers(tree_.GetSelectedItem(), store);
    OpenChat(group);
}

// Rows of every visitor the store holds as present, as the list showed
// them: the store keeps a visitor in another state among the present ones,
// and the visitors behind it keep their rows.
void CMainWindowDlg::LoadUserList() {
    CInfoMgr& store = *CInfoMgr::Instance();
    visitors_.DeleteAllItems();
    const bool autoAccept = store.RequestState == 1;
    for (strWebInfo* visitor = store.GetWebList(); visitor; visitor = visitor->next) {
        // Visitors in any other state get no row.
        if (visitor->state != 1) continue;
        CString text(visitor->displayName.c_str());
        // Talking text when auto-accept is on or the visitor was accepted; a waiting visitor shows
        // the name until OnWebTimeSort adds the waiting time.
        if (autoAccept || visitor->requestTime == 0) text.Format(kTalkingRow, visitor->displayName.c_str());
        // Inserting at 0 lists the store's visitors in reverse order.
        visitors_.InsertItem(0, text);
        visitors_.SetItemData(0, reinterpret_cast<DWORD_PTR>(visitor));
    }
    // With auto-accept on, the refresh does not start.
    if (!autoAccept) SetTimer(TIMER_WEB_TIME_SORT, kWebTimeSortMs);
}

// ---------------------------------------------------------------- timers

void CMainWindowDlg::OnTimer(UINT_PTR id) {
    switch (id) {
    case TIMER_GET_LEAVE_WORD:
        // One-shot timers are killed before their request goes out.
        KillTimer(id);
        SendEmptyRequest(MSG_GET_LEAVE_WORD);
        break;
    case TIMER_GET_BULLETIN:
        KillTimer(id);
        SendEmptyRequest(MSG_GET_BULLETIN);
        // The bulletin timer also asks for the auto-reply.
        SendEmptyRequest(MSG_GET_AUTO_REPLY);
        break;
    case TIMER_LISTEN_AWAY: OnListenAway(); break;
    case TIMER_WEB_TIME_SORT: OnWebTimeSort(); break;
    case TIMER_BUT_CLOSE:
        KillTimer(id);
        OnButClose();
        break;
    case TIMER_GET_PHRASE:
        KillTimer(id);
        if (form_.phraseTimerReloads) SendWindowMsg(WM_PHRASE_RELOAD, 0, 0);
        SendEmptyRequest(MSG_GET_PHRASE);
        break;
    // Each tick lets the pump read and dispatch what has arrived.
    case TIMER_RECEIVE: CMsgProc::Instance()->LoopReceiver(); break;
    case TIMER_GET_MY_INFO:
        KillTimer(id);
        SendEmptyRequest(MSG_MY_INFO);
        break;
    case TIMER_LOGON_REPLY:
        KillTimer(id);
        // Fires only if no reply has cleared the flag meanwhile.
        if (CInfoMgr::Instance()->LogonReplyAwaited) OnLogonReplyMissing();
        break;
    default: CDialog::OnTimer(id);
    }
}

void CMainWindowDlg::SendEmptyRequest(short code) { Send(code, nullptr, 0); }

// Deleting runs the destructor, which withdraws the bridge advice.
void CMainWindowDlg::PostNcDestroy() { delete this; }

BOOL CMainWindowDlg::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CMainWindowDlg::OnNcHitTest(CPoint point) {
    // Presses in the caption area drag the window.
    return CaptionHitTest::IsInCaption(*this, point) ? HTCAPTION : CDialog::OnNcHitTest(point);
}

// ---------------------------------------------------------------- ending

void CMainWindowDlg::OnCloseButton() { SetTimer(TIMER_BUT_CLOSE, kCloseButtonMs); }

// Hidden, the client goes on: logged on, taking lines, in the tray.
void CMainWindowDlg::OnButClose() {
    // Exit mode 1 quits; any other mode hides the window.
    if (OperatorInfoFile(OwnUserId()).ExitMode() != 1) {
        ShowWindow(SW_HIDE);
        return;
    }
    Quit();
}

// The end's waits (the forced logout's box, the server's letting go, the
// database's box) let other ways of ending in meanwhile: the first way ends
// the client, a quit that comes later only ends the waits on the operator.
void CMainWindowDlg::Quit() {
    // A later quit only hastens the ending already running.
    if (ending_) return ClientEnd::Hasten();
    ending_ = true;
    // The other dialogs end before the client does.
    SendWindowMsg(WM_END_ALL_DIALOG, 0, 0);
    EndClient();
}

// The conversations went on elsewhere: their chat windows go without ending them.
void CMainWindowDlg::OnForcedLogout(UINT flags) {
    // Once ending, a forced logout adds nothing.
    if (ending_) return;
    ending_ = true;
    ShowBox(CTextInfo::Instance()->Get(CTextInfo::MT0002), flags);
    // The conversations are told to leave before the client ends.
    if (CWnd* conversations = Conversations()) conversations->SendMessage(WM_LEAVE_CONVERSATIONS);
    EndClient();
}

void CMainWindowDlg::EndClient() {
    // No frames are taken while the end runs.
    KillTimer(TIMER_RECEIVE);
    ClientEnd::Finish(host_);
}

int CMainWindowDlg::ShowBox(const wchar_t* text, UINT flags) {
    // GetSafeHwnd gives null before the window exists, so the box has no owner.
    return ShowSkinMessageBox(GetSafeHwnd(), text, kMessageCaption, flags, 0);
}

int CMainWindowDlg::OwnUserId() const { return CInfoMgr::Instance()->GetUserId(); }

void CMainWindowDlg::WriteToLog(const char* line) const {
    // Each line is prefixed with the form's log name.
    CUtility::Instance()->WriteToLog((std::string(form_.logName) + ": " + line).c_str());
}

