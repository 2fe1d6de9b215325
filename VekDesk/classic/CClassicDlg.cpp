/*
 * Adds the classic window's own behaviour on top of the shared CMainWindowDlg core, which is set
 * up for this form by kClassicForm. At start-up it loads the background, sizes and skins the
 * window, then creates the desktop chat frame and the hidden quick-find pop-up. Afterwards it
 * filters frames and bus messages before the base sees them, and routes its buttons to bus
 * messages, host messages or a local view switch. Closing and switching form are deferred to
 * one-shot timers. frame_ is dereferenced only after frameWnd_ passes IsWindow, because the frame
 * can go away on its own.
 */
#include "classic/CClassicDlg.h"

#include "CInfoMgr.h"
#include "classic/CSearchList.h"
#include "common/CTextInfo.h"
#include "common/ShowSkinMessageBox.h"
#include "conversations/CClassicFrameDlg.h"
#include "CUtility.h"
#include "HostMessages.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"

namespace {

// Delay for the one-shot timers behind switching form and closing, so DestroyWindow runs after the
// current command or close handler has returned, not inside it.
constexpr UINT kShortDelayMs = 20;
// OnRead consumes any frame carrying this code and returns true, so the base never handles it.
constexpr short kAcceptedAndIgnored = 0x4002;
const wchar_t* const kCloseChatsFirst = L"请先关闭所有聊天对话框";
// wParam values of WM_OPEN_SYSTEM_SET that choose which settings page opens for the options and
// the robot buttons.
constexpr int kOptionsPage = 0;
constexpr int kRobotPage = 4;

// Handed to the base as logonTimers; each entry pairs a timer id with a time in milliseconds, e.g.
// TIMER_GET_MY_INFO at 1000 comes well before TIMER_GET_PHRASE at 5000.
constexpr MainForm::RequestTimer kClassicLogonTimers[] = {
    {CMainWindowDlg::TIMER_LISTEN_AWAY, 10000}, {CMainWindowDlg::TIMER_GET_BULLETIN, 20000},
    {CMainWindowDlg::TIMER_GET_LEAVE_WORD, 30000}, {CMainWindowDlg::TIMER_GET_PHRASE, 5000},
    {CMainWindowDlg::TIMER_GET_MY_INFO, 1000}};
// Given as resumeTimers; unlike the logon set it has no phrase or own-info entry.
constexpr MainForm::RequestTimer kClassicResumeTimers[] = {{CMainWindowDlg::TIMER_LISTEN_AWAY, 60000},
                                                    {CMainWindowDlg::TIMER_GET_BULLETIN, 10000},
                                                    {CMainWindowDlg::TIMER_GET_LEAVE_WORD, 20000}};

// Designated initializers must follow MainForm's member order, or the build fails.
const MainForm kClassicForm{
    .logName = "CClassicDlg",
    .titleId = CClassicDlg::IDC_TITLE,
    .ownNameId = CClassicDlg::IDC_OWN_NAME,
    .noticeLineId = CClassicDlg::IDC_NOTICE_LINE,
    .leaveWordCaption = L"(%d)",
    .bulletinCaption = L"(%d)",
    .visitorColumnWidth = 281,
    .receiveMs = 100,
    .logonTimers = kClassicLogonTimers,
    .resumeTimers = kClassicResumeTimers,
    .resumePhraseMs = 2000,
    .phraseTimerReloads = false,
    .announcesLogonDone = false,
    .raisedByClosedPopup = false,
    .listsDialogVisitor = true,
};

}  // namespace

// Only forwards the template id and kClassicForm; controls and pop-ups are made later in
// OnInitDialog, once the window exists.
CClassicDlg::CClassicDlg(CWnd* parent, CData* link) : CMainWindowDlg(IDD, parent, link, kClassicForm) {}

// The frame deletes itself once its window is gone; the quick-find pop-up is
// this window's own.
CClassicDlg::~CClassicDlg() {
    // The saved handle is tested, not frame_, because frame_ can point to an object already
    // deleted once its window is gone.
    if (::IsWindow(frameWnd_)) frame_->DestroyWindow();
    // searchList_ is null if creating it failed; the unique_ptr frees the object after this body.
    if (searchList_ && searchList_->GetSafeHwnd()) searchList_->DestroyWindow();
}

// Null when the frame was never made or its window has gone, so every caller here checks the
// result.
CClassicFrameDlg* CClassicDlg::GetChatFrame() const { return ::IsWindow(frameWnd_) ? frame_ : nullptr; }

CWnd* CClassicDlg::Conversations() const { return GetChatFrame(); }

// Maps the base's flag to SetSeeNotice, which also moves the tree and list.
void CClassicDlg::ShowNoticeStrip(bool shown) { SetSeeNotice(shown ? 1 : 0); }

// ---------------------------------------------------------------- start-up

BOOL CClassicDlg::OnInitDialog() {
    CMainWindowDlg::OnInitDialog();
    // Loaded before SetSkin, because SkinLabels cuts the notice line's background out of this
    // bitmap and cuts nothing if it failed to load.
    background_.LoadFromFile(L"Skin\\Default\\BK_UserTree.bmp");
    // Sized before skinning, because controls with negative places in kButtons are placed from the
    // client's right or bottom edge.
    SetWindowPos(nullptr, 0, 0, WIDTH, HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
    SetSkin();
    // Runs after SetSkin so that its moves of the tool buttons for non-administrators replace the
    // places from kButtons.
    SetTapUI();
    // A failure here is only logged; GetChatFrame then returns null and OnPeerActivity does
    // nothing.
    CreateChatFrame();
    CreateSearchList();
    return TRUE;
}

void CClassicDlg::CreateChatFrame() {
    auto* frame = new CClassicFrameDlg(this);
    // No window exists to delete the object, so it is deleted here; frame_ and frameWnd_ stay
    // null.
    if (!frame->CreateOnDesktop()) {
        delete frame;
        WriteToLog("the chat frame could not be made; conversations cannot open");
        return;
    }
    frame_ = frame;
    // The handle is kept apart so later code can ask IsWindow whether the frame still exists
    // without touching frame_.
    frameWnd_ = frame->GetSafeHwnd();
}

void CClassicDlg::CreateSearchList() {
    searchList_ = std::make_unique<CSearchList>();
    if (!searchList_->Create(CSearchList::IDD, this)) {
        // On failure the pointer is emptied, so quick-find code that tests searchList_ for null
        // does nothing.
        searchList_.reset();
        return;
    }
    // Starts hidden; OnButFind places and shows it.
    searchList_->ShowWindow(SW_HIDE);
}

void CClassicDlg::LoadUserTree() {
    tree_.DeleteItemMsg();
    CMainWindowDlg::LoadUserTree();
}

// ----------------------------------------------------------------- frames

bool CClassicDlg::OnRead(const char* frame, const int& length) {
    if (CFrameReader(frame, length).Code() == kAcceptedAndIgnored) return true;
    return CMainWindowDlg::OnRead(frame, length);
}

// ------------------------------------------------------------------ the bus

bool CClassicDlg::OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) {
    // This message is declined with false before the base can act on it.
    if (message == WM_SIDE_PANEL_CHANGED) return false;
    return CMainWindowDlg::OnReadWindowMsg(message, wParam, lParam);
}

// The operator sees the news where it is: in the frame in front, only another
// peer's tab is marked.
void CClassicDlg::OnPeerActivity(const strPeerInfo* peer) {
    CClassicFrameDlg* frame = GetChatFrame();
    if (!frame) return;
    frame->SetNewMessage(peer);
    // The host is told unless the frame is the foreground window and peer is not its current peer.
    const bool seen = ::GetForegroundWindow() == frameWnd_ && !frame->IsCurrentPeer(peer);
    if (!seen && host_) host_->SendMessage(WM_PEER_ACTIVITY, reinterpret_cast<WPARAM>(peer));
}

// ----------------------------------------------------------------- commands

BOOL CClassicDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // The edit's notification code arrives in HIWORD; codes EditCommand does not handle go on to
    // the base.
    if (id == IDC_FIND_EDIT) return EditCommand(HIWORD(wParam)) ? TRUE : CMainWindowDlg::OnCommand(wParam, lParam);
    switch (id) {
        // The switch to the integrated form is done from the timer, since it ends by destroying
        // this window.
        case IDC_MAX: SetTimer(TIMER_SWITCH_FORM, kShortDelayMs); return TRUE;
        case IDC_CLOSE: OnCloseButton(); return TRUE;
        case IDC_FIND: OnButFind(); return TRUE;
        case IDC_LEAVE_WORD: SendWindowMsg(WM_OPEN_LEAVE_WORD, 0, 0); return TRUE;
        case IDC_BULLETIN:
        // The bulletin button and the notice line both hide the strip and then open the bulletin.
        case IDC_NOTICE_LINE: OnNoticeCommand(); return TRUE;
        case IDC_SMS: SendWindowMsg(WM_OPEN_SMS, 0, 0); return TRUE;
        case IDC_CONTACTS: ShowView(true); return TRUE;
        case IDC_VISITORS_TAB: ShowView(false); return TRUE;
        case IDC_OPTIONS: SendWindowMsg(WM_OPEN_SYSTEM_SET, kOptionsPage, 0); return TRUE;
        case IDC_ROBOT: SendWindowMsg(WM_OPEN_SYSTEM_SET, kRobotPage, 0); return TRUE;
        case IDC_PHRASES: SendWindowMsg(WM_OPEN_PHRASE_SET, 0, 0); return TRUE;
        case IDC_CHANGE:
            // host_ may be null; the button then does nothing.
            if (host_) host_->SendMessage(WM_INTEGRATED_MODE);
            return TRUE;
        case IDC_MENU:
            if (host_) host_->SendMessage(WM_MENU_COMMAND);
            return TRUE;
        case IDC_CRM:
        case IDC_DATA:
        // The three web-page buttons share one handler, which maps them to the host's tabs.
        case IDC_SEAT: OnWebPageButton(id); return TRUE;
        default: return CMainWindowDlg::OnCommand(wParam, lParam);
    }
}

bool CClassicDlg::EditCommand(WORD code) {
    switch (code) {
        case EN_SETFOCUS: OnEnSetfocusEditSearch(); return true;
        case EN_KILLFOCUS: OnEnKillfocusEditSearch(); return true;
        case EN_CHANGE: OnEnChangeFindEdit(); return true;
        default: return false;
    }
}

void CClassicDlg::OnNoticeCommand() {
    SetSeeNotice(0);
    OnBulletinButton();
}

void CClassicDlg::ShowView(bool contacts) {
    CheckDlgButton(IDC_CONTACTS, contacts ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_VISITORS_TAB, contacts ? BST_UNCHECKED : BST_CHECKED);
    const int contactsView[] = {IDC_TREE, IDC_FIND, IDC_FIND_EDIT, IDC_SMS};
    const int visitorsView[] = {IDC_VISITORS, IDC_AUTO_ACCEPT};
    for (const int id : contactsView) GetDlgItem(id)->ShowWindow(contacts ? SW_SHOW : SW_HIDE);
    for (const int id : visitorsView) GetDlgItem(id)->ShowWindow(contacts ? SW_HIDE : SW_SHOW);
    // Only the band between the tabs and the tool row is repainted; it holds the find-box outline
    // that OnPaint draws only in the contacts view.
    const CRect band = Band();
    InvalidateRect(&band);
}

// The tabbed form shows the server's pages; it cannot while the frame holds
// conversations.
void CClassicDlg::OnWebPageButton(UINT buttonId) {
    // Checked first, so with conversations open even an administrator gets this message rather
    // than the rights one.
    if (ChatFrameVisible()) {
        ShowBox(kCloseChatsFirst, MB_ICONEXCLAMATION);
        return;
    }
    // Only the seat button needs administrator rights; the CRM and data buttons open for anyone.
    if (buttonId == IDC_SEAT && !CUtility::Instance()->IsAdmin(OwnUserId())) {
        ShowBox(CTextInfo::Instance()->Get(CTextInfo::MT0003), MB_ICONEXCLAMATION);
        return;
    }
    // Pairs each button with the host tab id it asks for; a button not listed sends nothing.
    constexpr std::pair<UINT, UINT> kTabs[] = {{IDC_CRM, 9003}, {IDC_DATA, 9004}, {IDC_SEAT, 9006}};
    for (const auto& [button, tab] : kTabs) {
        if (button == buttonId && host_) host_->SendMessage(WM_SHOW_TAB, tab);
    }
}

// A frame that exists but is hidden counts as closed, so it blocks neither closing nor the web
// pages.
bool CClassicDlg::ChatFrameVisible() const {
    const CClassicFrameDlg* frame = GetChatFrame();
    return frame && frame->IsWindowVisible();
}

// --------------------------------------------------------- window messages

LRESULT CClassicDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // WM_CLOSE stops here and never reaches the base, so closing always goes through OnClose's
        // check.
        case WM_CLOSE: OnClose(); return 0;
        // wParam carries the colleague to open a chat with, or null; quick find is closed either
        // way.
        case WM_PEER_MESSAGE: OnFoundColleague(reinterpret_cast<strUserInfo*>(wParam)); return 0;
        // A press on the caption or border closes quick find and is still passed on to the base.
        case WM_NCLBUTTONDOWN: CloseQuickFind(); break;
        default: break;
    }
    return CMainWindowDlg::WindowProc(message, wParam, lParam);
}

void CClassicDlg::OnClose() {
    if (!ChatFrameVisible()) {
        // Destruction waits for TIMER_DESTROY, so this handler returns before the window goes.
        SetTimer(TIMER_DESTROY, kShortDelayMs);
        return;
    }
    ShowBox(kCloseChatsFirst, MB_ICONEXCLAMATION);
    // Tells the host the close was refused.
    if (host_) host_->SendMessage(WM_CLOSE_REFUSED);
}

void CClassicDlg::OnTimer(UINT_PTR id) {
    switch (id) {
    case TIMER_SWITCH_FORM:
        KillTimer(id);
        // Posted, not sent, so the host handles the switch after DestroyWindow below has run;
        // KillTimer above keeps the timer from firing twice.
        if (host_) host_->PostMessage(WM_SWITCH_TO_INTEGRATED, 1, 0);
        DestroyWindow();
        break;
    case TIMER_DESTROY:
        KillTimer(id);
        DestroyWindow();
        break;
    // All other ids, including the base's timers, go to the base.
    default: CMainWindowDlg::OnTimer(id);
    }
}

// ------------------------------------------------------------ page calls

HRESULT CClassicDlg::Fire_SuperviseUser(BSTR, BSTR, BSTR, BSTR, BSTR) { return S_OK; }

HRESULT CClassicDlg::Fire_InsertDialog(BSTR, BSTR, BSTR, BSTR, BSTR) { return S_OK; }

HRESULT CClassicDlg::Fire_InterruptDialog(BSTR, BSTR, BSTR, BSTR, BSTR) { return S_OK; }

HRESULT CClassicDlg::Fire_TurnDialog(BSTR, BSTR, BSTR, BSTR, BSTR) { return S_OK; }

// Returns S_OK without acting, so the page's call reports success.
HRESULT CClassicDlg::OpenChat2KnowBaseWin(LONG, BSTR, BSTR, BSTR) { return S_OK; }
