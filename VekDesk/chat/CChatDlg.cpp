/*
 * Runs one chat page for a single peer, which may be a colleague, a web visitor, a group or a
 * supervised user, with its tool buttons, display and input editors, and side panels. The
 * constructor registers the page with CMsgProc, whose frames arrive at OnRead and are passed by
 * message code to a handler; the container hands over more through HandleForwardedMsg and
 * OnReadWindowMsg. Frames, commands and several window messages are ignored until m_pPeer is set.
 * OnInitDialog builds the page in a fixed order. Close runs the talk, file and remote clean-ups,
 * removes some peers' records from CInfoMgr and, for a group, asks before sending the leave
 * notice.
 */
#include "chat/CChatDlg.h"

#include <cwctype>

#include "Calculator.h"
#include "CFrameReader.h"
#include "chat/CFileDlg.h"
#include "chat/CGroupDlg.h"
#include "chat/ChatClock.h"
#include "chat/ChatMessages.h"
#include "chat/ChatPayloads.h"
#include "chat/CRobotDlg.h"
#include "chat/CSCtrlDlg.h"
#include "chat/CVideoDlg.h"
#include "chat/EmoticonTable.h"
#include "CInfoMgr.h"
#include "CMsgProc.h"
#include "common/CHtmlDlg.h"
#include "common/PageBridge.h"
#include "common/CTextInfo.h"
#include "common/ShowSkinMessageBox.h"
#include "CUtility.h"
#include "DialogTemplate.h"
#include "HotKeys.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "requests/CDivertDlg.h"
#include "ShellOpen.h"

namespace {

constexpr DWORD kChatButton = WS_VISIBLE | BS_PUSHBUTTON;
constexpr DWORD kLabel = WS_VISIBLE | SS_NOPREFIX;
constexpr DWORD kRichEdit = WS_VISIBLE | WS_VSCROLL | ES_MULTILINE;

// The rights letters that show a control.
constexpr std::uint32_t RIGHT_ROBOT = 0x2;      // R
// Each bit of CInfoMgr's Function rights word lets one control show; HideByKindAndRights hides the
// control whenever its bit is clear.
constexpr std::uint32_t RIGHT_VIDEO = 0x8;      // V
constexpr std::uint32_t RIGHT_BLOCK = 0x40;     // B
constexpr std::uint32_t RIGHT_CAPTURE = 0x80;   // J
constexpr std::uint32_t RIGHT_REMOTE = 0x100;   // Y
constexpr std::uint32_t RIGHT_SEND_FILE = 0x200;  // H

// Controls whose style lacks WS_VISIBLE, such as the side tabs, the typing notice, the member list
// and the info browser placeholder, are hidden explicitly by HideControlsMadeHidden.
const bool registeredCChatDlg = DialogTemplates::Register(DialogTemplate{
    CChatDlg::IDD, 700, 500, WS_CHILD | WS_VISIBLE, 0, L"",
    {
        {CChatDlg::IDC_PERSONAL_INFO, L"Button", {0, 0, 40, 40}, kChatButton, L""},
        {CChatDlg::IDC_ADD_GROUP, L"Button", {0, 0, 40, 40}, kChatButton, L""},
        {CChatDlg::IDC_DIVERT, L"Button", {0, 0, 40, 40}, kChatButton, L""},
        {CChatDlg::IDC_MAIL, L"Button", {0, 0, 40, 40}, kChatButton, L""},
        {CChatDlg::IDC_BLOCK, L"Button", {0, 0, 40, 40}, kChatButton, L""},
        {CChatDlg::IDC_END, L"Button", {0, 0, 40, 40}, kChatButton, L""},
        {CChatDlg::IDC_FACE, L"Button", {0, 0, 24, 20}, kChatButton, L""},
        {CChatDlg::IDC_SEND_FILE, L"Button", {0, 0, 24, 20}, kChatButton, L""},
        {CChatDlg::IDC_VIDEO, L"Button", {0, 0, 32, 20}, kChatButton, L""},
        {CChatDlg::IDC_CAPTURE, L"Button", {0, 0, 24, 20}, kChatButton, L""},
        {CChatDlg::IDC_REMOTE, L"Button", {0, 0, 24, 20}, kChatButton, L""},
        {CChatDlg::IDC_CALCULATOR, L"Button", {0, 0, 24, 20}, kChatButton, L""},
        {CChatDlg::IDC_PHRASE, L"Button", {0, 0, 62, 20}, kChatButton, L""},
        {CChatDlg::IDC_ROBOT, L"Button", {0, 0, 100, 20}, WS_VISIBLE | BS_AUTOCHECKBOX, L""},
        {CChatDlg::IDC_UPLOAD, L"Button", {0, 0, 40, 40}, kChatButton, L""},
        {CChatDlg::IDC_SIDE_TOGGLE, L"Button", {0, 0, 4, 7}, BS_PUSHBUTTON, L""},
        {CChatDlg::IDC_HISTORY, L"Button", {0, 0, 80, 20}, kChatButton, L""},
        {CChatDlg::IDC_SEND, L"Button", {0, 0, 53, 47}, kChatButton, L"发送(&s)"},
        {CChatDlg::IDC_SEND_KEY, L"Button", {0, 0, 16, 47}, kChatButton, L""},
        {CChatDlg::IDC_SIDE_TAB_1, L"Button", {0, 0, 55, 25}, WS_GROUP | BS_AUTORADIOBUTTON, L""},
        {CChatDlg::IDC_SIDE_TAB_2, L"Button", {0, 0, 55, 25}, BS_AUTORADIOBUTTON, L""},
        {CChatDlg::IDC_SIDE_TAB_3, L"Button", {0, 0, 55, 25}, BS_AUTORADIOBUTTON, L""},
        {CChatDlg::IDC_SIDE_TAB_4, L"Button", {0, 0, 55, 25}, BS_AUTORADIOBUTTON, L""},
        {CChatDlg::IDC_TYPING, L"Button", {0, 0, 100, 18}, BS_PUSHBUTTON, L"对方正在输入..."},
        {CChatDlg::IDC_HEADER_FIRST, L"Static", {0, 0, 200, 18}, kLabel, L""},
        {CChatDlg::IDC_HEADER_SECOND, L"Static", {0, 0, 200, 20}, kLabel, L""},
        {CChatDlg::IDC_ROBOT_LINE, L"Static", {0, 0, 150, 19}, kLabel, L""},
        {CChatDlg::IDC_ROBOT_STATE, L"Static", {0, 0, 150, 19}, kLabel, L""},
        {CChatDlg::IDC_HEADER_ICON, L"Static", {12, 5, 58, 51}, WS_VISIBLE | SS_BITMAP, L""},
        {CChatDlg::IDC_ROBOT_ICON, L"Static", {5, 77, 29, 96}, SS_BITMAP, L""},
        {CChatDlg::IDC_DISPLAY, L"RichEdit20W", {1, 77, 400, 300}, kRichEdit | ES_READONLY, L""},
        {CChatDlg::IDC_INPUT, L"RichEdit20W", {1, 400, 400, 470}, kRichEdit | WS_TABSTOP, L""},
        {CChatDlg::IDC_MEMBER_LIST, L"SysListView32", {0, 0, 220, 200}, LVS_REPORT | LVS_NOCOLUMNHEADER, L""},
        {CChatDlg::IDC_INFO_BROWSER, L"Static", {0, 0, 220, 200}, 0, L""},
    }});

}  // namespace

// Registers this page as a frame receiver, which the destructor undoes with ForgetReceiver. The
// robot countdown starts from the configured robot time, and the last send time starts at now.
CChatDlg::CChatDlg(CWnd* parent) : CDialog(IDD, parent) {
    m_nRobotCountdown = CInfoMgr::Instance()->RobotTime;
    CMsgProc::Instance()->PushMsgThis(this);
    m_tLastSend = ChatClock::Now();
}

// The file and group panels delete themselves with their windows. A talk
// component left over from no call goes too.
CChatDlg::~CChatDlg() {
    // Only these three panels are deleted here. The popup, if still open, has its owner cleared so
    // that it no longer points at this page.
    delete m_pRobotDlg;
    delete m_pRemoteDlg;
    delete m_pVideoDlg;
    ReleaseTalk();
    if (m_pPopup) m_pPopup->m_pOwner = nullptr;
    CMsgProc::ForgetReceiver(this);
}

// The page is allocated on the heap and frees itself once its window is gone, so no owner may
// delete it as well.
void CChatDlg::PostNcDestroy() { delete this; }

void CChatDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PERSONAL_INFO, m_btnPersonalInfo);
    DDX_Control(dx, IDC_ADD_GROUP, m_btnAddGroup);
    DDX_Control(dx, IDC_DIVERT, m_btnDivert);
    DDX_Control(dx, IDC_MAIL, m_btnMail);
    DDX_Control(dx, IDC_BLOCK, m_btnBlock);
    DDX_Control(dx, IDC_END, m_btnEnd);
    DDX_Control(dx, IDC_FACE, m_btnFace);
    DDX_Control(dx, IDC_SEND_FILE, m_btnSendFile);
    DDX_Control(dx, IDC_VIDEO, m_btnVideo);
    DDX_Control(dx, IDC_CAPTURE, m_btnCapture);
    DDX_Control(dx, IDC_REMOTE, m_btnRemote);
    DDX_Control(dx, IDC_CALCULATOR, m_btnCalculator);
    DDX_Control(dx, IDC_PHRASE, m_btnPhrase);
    DDX_Control(dx, IDC_ROBOT, m_btnRobot);
    DDX_Control(dx, IDC_UPLOAD, m_btnUpload);
    DDX_Control(dx, IDC_SIDE_TOGGLE, m_btnSideToggle);
    DDX_Control(dx, IDC_HISTORY, m_btnHistory);
    DDX_Control(dx, IDC_SEND, m_btnSend);
    DDX_Control(dx, IDC_SEND_KEY, m_btnSendKey);
    // The four side tabs are bound by id offset, which needs IDC_SIDE_TAB_1 to IDC_SIDE_TAB_4 to
    // be consecutive; OnCommandByControl uses the same offsets to pick a tab.
    for (int k = 0; k < 4; ++k) DDX_Control(dx, IDC_SIDE_TAB_1 + k, m_btnSideTabs[k]);
    DDX_Control(dx, IDC_TYPING, m_btnTyping);
    DDX_Control(dx, IDC_HEADER_FIRST, m_stcHeaderFirst);
    DDX_Control(dx, IDC_HEADER_SECOND, m_stcHeaderSecond);
    DDX_Control(dx, IDC_ROBOT_LINE, m_stcRobotLine);
    DDX_Control(dx, IDC_ROBOT_STATE, m_stcRobotState);
    DDX_Control(dx, IDC_DISPLAY, m_editDisplay);
    DDX_Control(dx, IDC_INPUT, m_editInput);
    DDX_Control(dx, IDC_HEADER_ICON, m_stcHeaderIcon);
    DDX_Control(dx, IDC_ROBOT_ICON, m_stcRobotIcon);
    DDX_Control(dx, IDC_MEMBER_LIST, m_listMembers);
}

// ---------------------------------------------------------------- set-up

BOOL CChatDlg::OnInitDialog() {
    // Controls are hidden, skinned and placed before the list, editors, talk component, browser
    // and panels are made; the info panel is filled only if a peer is already set.
    CDialog::OnInitDialog();
    HideControlsMadeHidden();
    SkinControls();
    PlaceFixedControls();
    InitMemberList();
    InitRichEdits();
    CreateTalk();
    PageBridge::CreateBrowser(m_htmlInfo, IDC_INFO_BROWSER, this);
    CreatePanels();
    RegisterCaptureHotKey();
    if (m_pPeer) InitInfoPanel();
    // The message is posted rather than called, so the tool layout runs from the queue after
    // set-up returns; if no peer is set by then, it is skipped.
    PostMessage(WM_LAYOUT_TOOLS);
    return TRUE;
}

// A control made without WS_VISIBLE stays hidden when the page shows. The
// window layer would let Qt show it with its parent.
void CChatDlg::HideControlsMadeHidden() {
    // The styles are read from the template registered for IDD, and each id listed there must name
    // a child of this page.
    for (const ControlTemplate& control : DialogTemplates::Find(IDD)->controls) {
        if (!(control.style & WS_VISIBLE)) GetDlgItem(control.id)->ShowWindow(SW_HIDE);
    }
}

// Ctrl+Alt and the last letter of the capture key text; the first page that
// asks holds the key while it lives.
void CChatDlg::RegisterCaptureHotKey() {
    const std::wstring text = CInfoMgr::Instance()->CatchScreenKey.c_str();
    if (text.empty()) return;
    // Virtual-key codes for letters equal their upper-case character codes, so a key text ending
    // in 'a' registers Ctrl+Alt+A; only the last character counts.
    const auto key = static_cast<UINT>(std::towupper(static_cast<wint_t>(text.back())));
    RegisterHotKey(m_hWnd, CAPTURE_HOT_KEY, MOD_CONTROL | MOD_ALT, key);
}

void CChatDlg::InitMemberList() {
    // The list uses 16 x 16 icons with a mask, in which magenta becomes transparent; if the bitmap
    // file cannot be loaded, the list has no icon.
    m_imgMembers.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 1);
    CBitmap icon;
    if (icon.LoadFromFile(L"Skin\\Resource\\9051.bmp")) m_imgMembers.Add(&icon, RGB(255, 0, 255));
    m_listMembers.InsertColumn(0, L"Name", LVCFMT_LEFT, 144);
    m_listMembers.SetExtendedStyle(m_listMembers.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_listMembers.SetImageList(&m_imgMembers, LVSIL_SMALL);
}

void CChatDlg::InitRichEdits() {
    CFont& font = CInfoMgr::Instance()->Font;
    for (CMyRichEditCtrl* edit : {&m_editDisplay, &m_editInput}) {
        edit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font)));
        edit->Init(EmoticonTable::DRAWN, EmoticonTable::Codes, EmoticonTable::Files);
    }
    // Link, mouse, key and scroll events plus URL detection make the display send EN_LINK, which
    // OnNotify handles; the input's drop-files mask feeds EN_DROPFILES to OnNotify in the same
    // way.
    m_editDisplay.SetEventMask(m_editDisplay.GetEventMask() | ENM_LINK | ENM_MOUSEEVENTS | ENM_KEYEVENTS |
                               ENM_SCROLLEVENTS);
    m_editDisplay.SendMessage(EM_AUTOURLDETECT, 1);
    m_editInput.SetEventMask(m_editInput.GetEventMask() | ENM_DROPFILES | ENM_MOUSEEVENTS);
}

void CChatDlg::CreatePanels() {
    m_pFileDlg = new CFileDlg(this);
    m_pFileDlg->Create(CFileDlg::IDD, this);
    m_pVideoDlg = new CVideoDlg(this);
    m_pVideoDlg->Create(CVideoDlg::IDD, this);
    m_pRemoteDlg = new CSCtrlDlg(this);
    m_pRemoteDlg->Create(CSCtrlDlg::IDD, this);
    m_pGroupDlg = new CGroupDlg(this);
    m_pGroupDlg->m_pPage = this;
    m_pGroupDlg->Create(CGroupDlg::IDD, this);
    m_pRobotDlg = new CRobotDlg(this);
    m_pRobotDlg->Create(CRobotDlg::IDD, this);
    // The group panel is the only panel told its page, and the only one not hidden here.
    for (CWnd* panel : std::initializer_list<CWnd*>{m_pFileDlg, m_pVideoDlg, m_pRemoteDlg, m_pRobotDlg})
        panel->ShowWindow(SW_HIDE);
}

// Controls that the peer's kind or the operator's rights leave out.
void CChatDlg::HideByKindAndRights() {
    std::vector<CWnd*> hidden;
    const PeerKind kind = Kind();
    // Each kind assigns the whole list, and only one kind applies, so at most one of these
    // assignments takes effect. A supervised user takes the group list and adds two more controls
    // to it.
    if (kind == PeerKind::User) hidden = {&m_btnBlock, &m_btnEnd, &m_btnRobot, &m_btnDivert, &m_listMembers};
    if (kind == PeerKind::Web) hidden = {&m_btnPersonalInfo, &m_btnAddGroup, &m_listMembers};
    if (kind == PeerKind::Group || kind == PeerKind::SupUser) {
        hidden = {&m_btnEnd,   &m_btnBlock,        &m_btnCapture, &m_btnRobot,  &m_btnMail,
                  &m_btnVideo, &m_btnSendFile,     &m_btnUpload,  &m_btnRemote, &m_btnDivert,
                  &m_btnPersonalInfo, &m_htmlInfo};
        // History is disabled rather than hidden for groups and supervised users.
        m_btnHistory.EnableWindow(FALSE);
    }
    if (kind == PeerKind::SupUser) hidden.insert(hidden.end(), {&m_btnAddGroup, &m_listMembers});
    const std::uint32_t rights = CInfoMgr::Instance()->Function;
    const std::pair<std::uint32_t, CWnd*> byRight[] = {
        {RIGHT_ROBOT, &m_btnRobot},     {RIGHT_VIDEO, &m_btnVideo},   {RIGHT_BLOCK, &m_btnBlock},
        {RIGHT_CAPTURE, &m_btnCapture}, {RIGHT_REMOTE, &m_btnRemote}, {RIGHT_SEND_FILE, &m_btnSendFile}};
    // A clear bit hides its control whatever the kind: with rights 0x282 (R, J, H), the video,
    // block and remote buttons are hidden. A control listed twice is simply hidden again.
    for (const auto& [right, control] : byRight) {
        if (!(rights & right)) hidden.push_back(control);
    }
    for (CWnd* control : hidden) {
        // Controls that have no window yet are skipped.
        if (control->GetSafeHwnd()) control->ShowWindow(SW_HIDE);
    }
}

// ---------------------------------------------------------------- peer

strUserInfo* CChatDlg::Colleague() const {
    // Each of these accessors is a checked downcast on the peer's kind tag, so it gives null when
    // no peer is set or the kind differs; callers test the result.
    return m_pPeer && m_pPeer->kind == PeerKind::User ? static_cast<strUserInfo*>(m_pPeer) : nullptr;
}

strWebInfo* CChatDlg::Visitor() const {
    return m_pPeer && m_pPeer->kind == PeerKind::Web ? static_cast<strWebInfo*>(m_pPeer) : nullptr;
}

strGroupInfo* CChatDlg::Group() const {
    return m_pPeer && m_pPeer->kind == PeerKind::Group ? static_cast<strGroupInfo*>(m_pPeer) : nullptr;
}

supUser* CChatDlg::Supervised() const {
    return m_pPeer && m_pPeer->kind == PeerKind::SupUser ? static_cast<supUser*>(m_pPeer) : nullptr;
}

bool CChatDlg::IsOwnColleague(const CFrameReader& frame) const {
    // The sender id is the first 32-bit field; a frame too short to hold it gives an empty
    // optional, and so false.
    const std::optional<std::int32_t> sender = frame.Int32At(0);
    return Colleague() && sender && *sender == Colleague()->userId;
}

bool CChatDlg::IsOwnVisitor(const CFrameReader& frame, int keyOffset) const {
    char key[VISITOR_KEY_SIZE];
    // Compares the key at `keyOffset` over VISITOR_KEY_BYTES bytes. The result is false when the
    // peer is not a visitor or the frame is too short for a key.
    return Visitor() && frame.KeyAt(keyOffset, key) && strncmp(key, Visitor()->visitorId, VISITOR_KEY_BYTES) == 0;
}

CString CChatDlg::PeerName() const {
    if (const strUserInfo* colleague = Colleague()) return colleague->name;
    if (const strWebInfo* visitor = Visitor()) return visitor->displayName;
    // Groups and supervised users have no name here and give an empty string.
    return CString();
}

// ---------------------------------------------------------------- frames

bool CChatDlg::OnRead(const char* frame, const int& length) {
    // No frame is claimed before a peer is assigned.
    if (!m_pPeer) return false;
    const CFrameReader reader(frame, length);
    switch (reader.Code()) {
    case MSG_CHAT_USER:
    case MSG_CHAT_WEB:
    case MSG_CHAT_GROUP: return ReceiveChatMsg(reader);
    case MSG_INPUT_STATE_USER: return OnUserInputState(reader);
    case MSG_INPUT_STATE_WEB: return OnWebInputState(reader);
    case MSG_INPUT_PREVIEW: {
        const strUserInfo* me = CInfoMgr::Instance()->GetMyInfo();
        // Typing previews are handled only when the operator's own record enables them; otherwise
        // the frame is left unclaimed.
        return me && me->typingPreview && OnInputPreview(reader);
    }
    case MSG_WEB_DIALOG: return OnWebDialog(reader);
    case MSG_WEB_INFO: return OnWebInfo(reader);
    case MSG_TURN_DIALOG: return OnTurnDialog(reader);
    case MSG_GROUP_QUIT: return OnGroupQuit(reader);
    case MSG_SUPERVISE_USER: return OnSuperviseUser(reader);
    case MSG_SUPERVISE_CHAT: return OnSuperviseChat(reader);
    case MSG_SEND_FILE_USER: return OnUserFile(reader);
    case MSG_SEND_FILE_WEB: return OnWebFile(reader);
    case MSG_STRL_USER:
    case MSG_STRL_WEB:
    case MSG_STRL_CANCEL_USER:
    case MSG_STRL_CANCEL_WEB:
    case MSG_STRL_REFUSE_USER:
    case MSG_STRL_REFUSE_WEB: return OnStrl(reader);
    // An unknown code returns false, so this page does not claim the frame.
    default: return false;
    }
}

void CChatDlg::HandleForwardedMsg(const char* item, int length) {
    if (!m_pPeer || !item) return;
    // The item is read as starting at its code field, hence the separate reader constructor.
    const CFrameReader frame = CFrameReader::FromCodeField(item, length);
    // Handlers that report a result set `taken`. Talk invites and remote-control frames count as
    // taken whatever happens, and unknown codes are dropped without a log line.
    bool taken = true;
    switch (frame.Code()) {
    case MSG_CHAT_USER:
    case MSG_CHAT_WEB:
    case MSG_CHAT_GROUP: taken = ReceiveChatMsg(frame); break;
    case MSG_WEB_DIALOG: taken = OnWebDialog(frame); break;
    case MSG_SEND_FILE_USER: taken = OnUserFile(frame); break;
    case MSG_SEND_FILE_WEB: taken = OnWebFile(frame); break;
    case MSG_VIDEO_USER:
    case MSG_VIDEO_WEB:
    case MSG_AUDIO_USER:
    case MSG_AUDIO_WEB: OnTalkInvite(frame); break;
    case MSG_STRL_USER:
    case MSG_STRL_WEB: OnStrl(frame); break;
    default: break;
    }
    // The container hands a page only its own peer's frames: one it cannot
    // read is broken.
    if (!taken) CUtility::Instance()->WriteToLog("CChatDlg::HandleForwardedMsg: a frame too short was dropped");
}

bool CChatDlg::OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_END_ALL_DIALOG) return EndVisitorDialogOnExit();
    if (message == WM_ROBOT_STATE_CHANGED) {
        // The robot line is refreshed, but false is still returned, as for a message this page
        // does not take.
        UpdateRobotLine();
        return false;
    }
    if (message != WM_WEB_INFO_REVISED) return false;
    auto* revised = reinterpret_cast<strWebInfo*>(wParam);
    // Only a revision of this page's own visitor, matched by key, is taken. The page then points
    // at the revised record, renames its header and reloads the first info URL if one is set.
    if (!revised || !Visitor() || strncmp(revised->visitorId, Visitor()->visitorId, VISITOR_KEY_BYTES) != 0)
        return false;
    m_pPeer = revised;
    m_stcHeaderFirst.SetWindowText(revised->displayName.c_str());
    if (!m_strInfoUrls[0].IsEmpty()) m_htmlInfo.Navigate2(m_strInfoUrls[0]);
    return true;
}

// ---------------------------------------------------------------- window messages

LRESULT CChatDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        // A resize of a hidden page is not laid out here; the WM_SHOWWINDOW case catches it up
        // when the page shows.
        if (IsWindowVisible()) DoResize();
        return 0;
    case WM_SHOWWINDOW:
        // A size that came while the page was hidden is laid out as it shows.
        if (wParam && LayoutIsStale()) DoResize();
        return CDialog::WindowProc(message, wParam, lParam);
    case WM_PAINT: PaintPage(); return 0;
    case WM_ERASEBKGND: return 1;
    // wParam carries a pointer to the line to show, and the line is read during the call.
    case WM_SHOW_RECEIVED: ShowReceivedMsg(*reinterpret_cast<const strReceivedLine*>(wParam)); return 0;
    case WM_LAYOUT_TOOLS:
        // The peer kind is passed to LayoutTools as its integer value.
        if (m_pPeer) LayoutTools(static_cast<int>(Kind()));
        return 0;
    case WM_DIVERT_TARGET: TransferDialog(static_cast<int>(wParam)); return 0;
    // An lParam of 1 is passed on as true, and any other value as false.
    case WM_GROUP_MEMBER: OnGroupMember(static_cast<int>(wParam), lParam == 1); return 0;
    // Forgets the popup once it has closed, so the destructor no longer writes to it.
    case WM_POPUP_CLOSED: m_pPopup = nullptr; return 0;
    case WM_FILE_CONTROL:
        if (m_pPeer) OnFileControl(*reinterpret_cast<const CFrameReader*>(wParam));
        return 0;
    case WM_FILE_PANEL: ShowFileStrip(wParam == 1); return 0;
    case WM_TALK_INVITE: AcceptTalk(static_cast<int>(wParam)); return 0;
    case WM_STRL_START:
        if (m_pPeer) OnStrlStart();
        return 0;
    case WM_STRL_PANEL:
        if (m_pPeer) OnStrlPanel(wParam != 0, static_cast<int>(lParam));
        return 0;
    case WM_STRL_SEND: SendStrlCode(static_cast<int>(wParam)); return 0;
    case WM_HOTKEY:
        if (wParam == CAPTURE_HOT_KEY && m_pPeer) SendScreenShot();
        return 0;
    case WM_DESTROY:
        // Releases the capture hot key that RegisterCaptureHotKey took for this window.
        UnregisterHotKey(m_hWnd, CAPTURE_HOT_KEY);
        // The group panel is a pop-up this page owns: it goes with the page.
        if (m_pGroupDlg && ::IsWindow(m_pGroupDlg->m_hWnd)) m_pGroupDlg->DestroyWindow();
        return CDialog::WindowProc(message, wParam, lParam);
    case WM_FILE_FINISHED:
        // wParam points to the finished file's path; a zero wParam shows nothing.
        if (wParam) AppendPicture(2, *reinterpret_cast<const CString*>(wParam));
        return 0;
    default: return CDialog::WindowProc(message, wParam, lParam);
    }
}

void CChatDlg::OnTimer(UINT_PTR id) {
    switch (id) {
    case TIMER_ROBOT: OnRobotTick(); break;
    case TIMER_AUTO_REPLY_1:
    case TIMER_AUTO_REPLY_2: OnAutoReplyTimer(id); break;
    // The file panel ends the picture's wait itself, on success or failure.
    case TIMER_PICTURE: KillTimer(TIMER_PICTURE); break;
    default: CDialog::OnTimer(id); break;
    }
}

// ---------------------------------------------------------------- commands

BOOL CChatDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // OK and Cancel are swallowed, so Enter and Escape reaching the dialog manager never end the
    // page.
    if (id == IDOK || id == IDCANCEL) return TRUE;
    // Commands wait for a peer, and any id this page does not know goes on to CDialog.
    if (m_pPeer && OnCommandByControl(id, HIWORD(wParam))) return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

bool CChatDlg::OnCommandByControl(UINT id, UINT code) {
    if (m_phraseMenu.Holds(id)) {
        // Phrase menu ids map to phrase indexes by offset: FIRST_ID + 3 inserts phrase 3.
        InsertPhrase(static_cast<int>(id - PhraseMenu::FIRST_ID));
        return true;
    }
    switch (id) {
    case IDC_INPUT: return OnInputNotification(code);
    case IDC_SIDE_TOGGLE: ToggleSidePanel(); return true;
    case IDC_PERSONAL_INFO:
        // Acts only for a colleague and only while the button is shown, so the command from a
        // hidden button is ignored.
        if (Colleague() && m_btnPersonalInfo.IsWindowVisible()) ShowColleagueInfo();
        return true;
    case IDC_MAIL: sys::ShellOpen::Open(L"mailto:"); return true;
    case IDC_CALCULATOR: sys::Calculator::Open(); return true;
    case IDC_ADD_GROUP: OnAddGroup(); return true;
    case IDC_DIVERT: OnDivertButton(); return true;
    case IDC_BLOCK: BlockVisitor(); return true;
    case IDC_END: EndVisitorDialog(); return true;
    case IDC_UPLOAD: UploadChatRecord(); return true;
    case IDC_HISTORY: SendWindowMsg(WM_OPEN_CHAT_MANAGER, reinterpret_cast<WPARAM>(m_pPeer), 0); return true;
    case IDC_SEND: OnSendMessage(); return true;
    case IDC_FACE: ShowFacePicker(); return true;
    case IDC_PHRASE: ShowPhraseMenu(); return true;
    case IDC_SEND_KEY: ShowSendKeyMenu(); return true;
    // The check box state after the click becomes robot state 1 or 0.
    case IDC_ROBOT: SetRobotState(m_btnRobot.GetCheck() == BST_CHECKED ? 1 : 0); return true;
    case IDC_SEND_FILE: SendFile(); return true;
    case IDC_CAPTURE: SendScreenShot(); return true;
    case IDC_VIDEO: ShowVideoMenu(); return true;
    case ID_VIDEO: StartVideo(); return true;
    case ID_AUDIO: StartAudio(); return true;
    case IDC_REMOTE: OnRemoteButton(); return true;
    case IDC_SIDE_TAB_1:
    case IDC_SIDE_TAB_2:
    case IDC_SIDE_TAB_3:
    case IDC_SIDE_TAB_4: {
        CString text;
        // The tab's caption, not its id, is what OnSideTab receives.
        m_btnSideTabs[id - IDC_SIDE_TAB_1].GetWindowText(text);
        OnSideTab(text);
        return true;
    }
    // Send key 0 means Enter sends and 1 means Ctrl+Enter sends; OnKey reads the same setting.
    case ID_SEND_KEY_ENTER: CInfoMgr::Instance()->SetSendKey(0); return true;
    case ID_SEND_KEY_CTRL_ENTER: CInfoMgr::Instance()->SetSendKey(1); return true;
    default: return false;
    }
}

bool CChatDlg::OnInputNotification(UINT code) {
    switch (code) {
    // Gaining focus tells the container which peer is active, losing it reports that typing
    // stopped, and each edit reports the typing state.
    case EN_SETFOCUS: SendWindowMsg(WM_PEER_FOCUSED, reinterpret_cast<WPARAM>(m_pPeer), 0); return true;
    case EN_KILLFOCUS: SendInputStop(); return true;
    case EN_CHANGE: SendInputState(); return true;
    default: return false;
    }
}

BOOL CChatDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
    if (m_pPeer && header.idFrom == IDC_DISPLAY && header.code == EN_LINK) {
        const auto& link = *reinterpret_cast<const ENLINK*>(lParam);
        // Only a left-button press on a link is handled here; other link events get the default
        // handling.
        if (link.msg != WM_LBUTTONDOWN) return CDialog::OnNotify(wParam, lParam, result);
        OnLinkClick(link);
        *result = 1;
        return TRUE;
    }
    if (m_pPeer && header.idFrom == IDC_INPUT && header.code == EN_DROPFILES) {
        // Files dropped on the input are sent, and the result marks the notification as handled.
        SendDroppedFile(reinterpret_cast<const ENDROPFILES*>(lParam));
        *result = 1;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

// ---------------------------------------------------------------- keys

BOOL CChatDlg::PreTranslateMessage(MSG* msg) {
    // Keys are checked before the dialog translates them, so these shortcuts work from any child
    // control of the page.
    if (OnKey(*msg)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

bool CChatDlg::OnKey(const MSG& msg) {
    // Alt+S sends and Alt+X closes without asking; Alt combinations arrive as WM_SYSKEYDOWN.
    if (msg.message == WM_SYSKEYDOWN && msg.wParam == 'S') {
        OnSendMessage();
        return true;
    }
    if (msg.message == WM_SYSKEYDOWN && msg.wParam == 'X') {
        CloseChatNow();
        return true;
    }
    if (msg.message != WM_KEYDOWN) return false;
    // Escape is swallowed so that it never reaches the dialog's cancel handling.
    if (msg.wParam == VK_ESCAPE) return true;
    if (msg.wParam != VK_RETURN) return false;
    // A negative GetKeyState means Ctrl is down. Enter sends when the Ctrl state matches the
    // setting. With Enter as the send key, plain Enter sends and Ctrl+Enter inserts a line break;
    // with Ctrl+Enter as the send key, Ctrl+Enter sends and plain Enter is left to the editor.
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool sendsOnCtrlEnter = CInfoMgr::Instance()->GetSendKey() == 1;
    if (control == sendsOnCtrlEnter) {
        OnSendMessage();
        return true;
    }
    if (sendsOnCtrlEnter) return false;  // a plain Enter goes on to the input
    InsertLineBreak();
    return true;
}

// Replaces any selection with a line break; FALSE keeps the change out of the undo buffer.
void CChatDlg::InsertLineBreak() { m_editInput.ReplaceSel(L"\n", FALSE); }

// ---------------------------------------------------------------- closing

bool CChatDlg::CloseChat() { return Close(true); }

// Closes without asking, so neither a refused file cancel nor the group question can stop it.
void CChatDlg::CloseChatNow() { Close(false); }

bool CChatDlg::Close(bool ask) {
    // The talk is ended before any question is asked, so it stays ended even when the close is
    // then refused.
    EndTalkOnClose();
    // When the file strip's cancel is refused, an asking close stops here; a close without asking
    // goes on regardless.
    if (m_bFileStripShown && !m_pFileDlg->Cancel() && ask) return false;
    CancelRemoteOnClose();
    // A visitor whose state is 0 is removed from CInfoMgr, and a supervised user is removed in
    // every case; both removals happen before the group question, which only groups reach.
    if (const strWebInfo* visitor = Visitor(); visitor && visitor->state == 0)
        CInfoMgr::Instance()->DeleteWeb(visitor->visitorId);
    if (const supUser* supervised = Supervised()) CInfoMgr::Instance()->DeleteSupUser(*supervised);
    if (!Group()) return true;
    // For a group, answering No keeps the page open, while any other answer goes on to send the
    // leave notice.
    if (ask && ShowSkinMessageBox(m_hWnd, CTextInfo::Instance()->Get(CTextInfo::MT0101), kMessageCaption,
                                  MB_YESNO | MB_ICONQUESTION, 0) == IDNO)
        return false;
    LeaveGroup();
    return true;
}

void CChatDlg::LeaveGroup() {
    // GroupQuit gives no payload when the group has too many members for the notice; the operator
    // is then told in the chat, and the event is logged.
    if (const std::optional<std::string> payload = ChatPayloads::GroupQuit(*Group())) {
        SendPayload(MSG_GROUP_QUIT, *payload);
        return;
    }
    CUtility::Instance()->WriteToLog("CChatDlg::LeaveGroup: too many members for the leave notice");
    WriteSystemLine(L"多人对话成员太多，无法通知其他成员您已退出");
}
