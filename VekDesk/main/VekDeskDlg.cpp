#include "main/VekDeskDlg.h"

#include "conversations/CIntegratedDlg.h"
#include "main/VekDeskMessages.h"
#include "requests/CDivertDlg.h"

namespace {

constexpr UINT kDeskCloseDelayMs = 20;
constexpr UINT kListenAwayMs = 30000;

// The first requests after a logon reply, and after the other form took over.
constexpr MainForm::RequestTimer kDeskLogonTimers[] = {
    {CMainWindowDlg::TIMER_LISTEN_AWAY, kListenAwayMs}, {CMainWindowDlg::TIMER_GET_BULLETIN, 5000},
    {CMainWindowDlg::TIMER_GET_LEAVE_WORD, 4000},       {CMainWindowDlg::TIMER_GET_PHRASE, 10000},
    {CMainWindowDlg::TIMER_GET_MY_INFO, 1000}};
constexpr MainForm::RequestTimer kDeskResumeTimers[] = {{CMainWindowDlg::TIMER_LISTEN_AWAY, kListenAwayMs},
                                                    {CMainWindowDlg::TIMER_GET_BULLETIN, 10000},
                                                    {CMainWindowDlg::TIMER_GET_LEAVE_WORD, 20000}};

const MainForm kTabbedForm{
    .logName = "VekDeskDlg",
    .titleId = VekDeskDlg::IDC_TITLE,
    .ownNameId = VekDeskDlg::IDC_OWN_NAME,
    .noticeLineId = VekDeskDlg::IDC_NOTICE_LINE,
    .leaveWordCaption = L"留言(%d)",
    .bulletinCaption = L"公告(%d)",
    .visitorColumnWidth = 215,
    .receiveMs = 200,
    .logonTimers = kDeskLogonTimers,
    .resumeTimers = kDeskResumeTimers,
    .resumePhraseMs = 10000,
    .phraseTimerReloads = true,
    .announcesLogonDone = true,
    .raisedByClosedPopup = true,
    .listsDialogVisitor = false,
};

constexpr DWORD kTabStyle = WS_VISIBLE | BS_AUTORADIOBUTTON;

// The layout places every control; CreateDlg sizes the window.
const bool registeredVekDeskDlg = DialogTemplates::Register(DialogTemplate{
    VekDeskDlg::IDD, 1024, 768, WS_POPUP | WS_VISIBLE, 0, L"Vek",
    {
        {VekDeskDlg::IDC_TAB_TALK, L"Button", {}, kTabStyle | WS_GROUP, L""},
        {VekDeskDlg::IDC_TAB_CRM, L"Button", {}, kTabStyle, L""},
        {VekDeskDlg::IDC_TAB_DATA, L"Button", {}, kTabStyle, L""},
        {VekDeskDlg::IDC_TAB_SEAT, L"Button", {}, kTabStyle, L""},
        {VekDeskDlg::IDC_TAB_SYS_SET, L"Button", {}, kTabStyle, L""},
        {VekDeskDlg::IDC_TAB_SMS, L"Button", {}, kTabStyle, L""},
        {VekDeskDlg::IDC_TAB_TEL, L"Button", {}, kTabStyle, L""},
        {VekDeskDlg::IDC_OPTIONS, L"Button", {}, WS_VISIBLE | WS_GROUP | BS_PUSHBUTTON, L""},
        {VekDeskDlg::IDC_MIN, L"Button", {}, WS_VISIBLE | BS_PUSHBUTTON, L""},
        {VekDeskDlg::IDC_MAX, L"Button", {}, WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON, L""},
        {VekDeskDlg::IDC_CLOSE, L"Button", {}, WS_VISIBLE | BS_PUSHBUTTON, L""},
        {VekDeskDlg::IDC_CHANGE, L"Button", {}, WS_VISIBLE | BS_PUSHBUTTON, L""},
        {VekDeskDlg::IDC_MENU, L"Button", {}, WS_VISIBLE | BS_PUSHBUTTON, L""},
        {VekDeskDlg::IDC_HEAD, L"Static", {}, SS_BITMAP | SS_NOTIFY, L""},
        {VekDeskDlg::IDC_OWN_NAME, L"Static", {}, WS_VISIBLE | SS_NOPREFIX, L""},
        {VekDeskDlg::IDC_TITLE, L"Static", {}, WS_VISIBLE | SS_NOPREFIX, L""},
        {VekDeskDlg::IDC_HELP, L"Button", {}, WS_VISIBLE | BS_PUSHBUTTON, L""},
        {VekDeskDlg::IDC_BULLETIN, L"Button", {}, WS_VISIBLE | BS_PUSHBUTTON, L"公告(0)"},
        {VekDeskDlg::IDC_LEAVE_WORD, L"Button", {}, WS_VISIBLE | BS_PUSHBUTTON, L"留言(0)"},
        {VekDeskDlg::IDC_NOTICE_BUTTON, L"Button", {}, BS_PUSHBUTTON, L""},
        {VekDeskDlg::IDC_NOTICE_LINE, L"Static", {}, SS_NOPREFIX | SS_NOTIFY, L""},
        {VekDeskDlg::IDC_TREE, L"SysTreeView32", {}, WS_VISIBLE, L""},
        {VekDeskDlg::IDC_VISITORS, L"SysListView32", {}, WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL, L""},
        {VekDeskDlg::IDC_AUTO_ACCEPT, L"Button", {}, WS_VISIBLE | BS_AUTOCHECKBOX, L"自动接受访客呼叫"},
    }});

}  // namespace

VekDeskDlg::VekDeskDlg(CWnd* parent, CData* link) : CMainWindowDlg(IDD, parent, link, kTabbedForm) {}

VekDeskDlg::~VekDeskDlg() = default;

void VekDeskDlg::SetShowDlgID(UINT tabId) { showDlgId_ = tabId; }

CWnd* VekDeskDlg::Conversations() const { return integrated_.get(); }

void VekDeskDlg::ShowNoticeStrip(bool shown) { SetDrawRect(shown); }

void VekDeskDlg::DoDataExchange(CDataExchange* dx) {
    CMainWindowDlg::DoDataExchange(dx);
    BindSkinnedButtons(dx);
    DDX_Control(dx, IDC_NOTICE_LINE, noticeLine_);
}

BOOL VekDeskDlg::OnInitDialog() {
    CMainWindowDlg::OnInitDialog();
    CreateDlg();
    SetSkin();
    SetTabUI();
    return TRUE;
}

void VekDeskDlg::CreateDlg() {
    const CSize size = PlaceFirstTime();
    const int width = size.cx;
    const int height = size.cy;
    integrated_ = std::make_unique<CIntegratedDlg>();
    integrated_->m_rcPlacement = CRect(5, 62, width - 244, height - 90);
    integrated_->Create(CIntegratedDlg::IDD, this);
    integrated_->MoveWindow(5, 62, width - 244, height - 90);
    integrated_->ShowWindow(SW_HIDE);
    AddTabPane(IDC_TAB_TALK, integrated_.get(), CString());
    CreateBrowserPanes(Layout());
    PlaceControls();
    ShowFirstTab();
}

HRESULT VekDeskDlg::Fire_ChangeTab(LONG tabIndex, LONG, LONG) {
    constexpr LONG kDataTabIndex = 3;
    if (tabIndex != kDataTabIndex) return S_OK;
    PressTabButton(IDC_TAB_DATA);
    ShowDlg(IDC_TAB_DATA);
    return S_OK;
}

HRESULT VekDeskDlg::Fire_ShowKBDetail(BSTR title, BSTR content, LONG left, LONG top) {
    if (integrated_) integrated_->ShowKBDetail(CString(title ? title : L""), CString(content ? content : L""), left, top);
    return S_OK;
}

bool VekDeskDlg::OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_SIDE_PANEL_CHANGED) return CMainWindowDlg::OnReadWindowMsg(message, wParam, lParam);
    if (integrated_) integrated_->SendMessage(message, wParam);
    return true;
}

// The operator sees the news where it is: on the conversations tab of the
// window in front, only another pane's tab is marked.
void VekDeskDlg::OnPeerActivity(const strPeerInfo* peer) {
    if (!integrated_) return;
    integrated_->SetNewMessage(peer);
    const bool seen = ::GetForegroundWindow() == m_hWnd && currentTab_ == IDC_TAB_TALK &&
                      !integrated_->IsCurrentPeer(peer);
    if (!seen && host_) host_->SendMessage(WM_PEER_ACTIVITY, reinterpret_cast<WPARAM>(peer));
}

// ----------------------------------------------------------------- commands

BOOL VekDeskDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case IDC_CLOSE: OnCloseButton(); return TRUE;
        case IDC_TAB_TALK:
        case IDC_TAB_CRM:
        case IDC_TAB_DATA:
        case IDC_TAB_SEAT:
        case IDC_TAB_SYS_SET:
        case IDC_TAB_TEL:
        case IDC_TAB_SMS: OnTabCommand(LOWORD(wParam)); return TRUE;
        case IDC_LEAVE_WORD: OnLeaveWordButton(); return TRUE;
        case IDC_NOTICE_LINE: SetDrawRect(false); [[fallthrough]];
        case IDC_BULLETIN: OnBulletinButton(); return TRUE;
        case IDC_HELP: SendWindowMsg(WM_OPEN_HELP, 0, 0); return TRUE;
        case IDC_MENU:
            if (host_) host_->SendMessage(WM_MENU_COMMAND);
            return TRUE;
        case IDC_OPTIONS: SendWindowMsg(WM_OPEN_SYSTEM_SET, 0, 0); return TRUE;
        case IDC_CHANGE: SwitchToClassic(); return TRUE;
        default: return CMainWindowDlg::OnCommand(wParam, lParam);
    }
}

void VekDeskDlg::SwitchToClassic() {
    if (ShowBox(L"您是否想转换到经典模式", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (integrated_) integrated_->GetTabStrip().RemoveAll();
    if (host_) host_->SendMessage(WM_SWITCH_TO_CLASSIC);
}

LRESULT VekDeskDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE: SetTimer(TIMER_DESTROY, kDeskCloseDelayMs); return 0;
        case WM_DIVERT_TARGET: OnDivert(static_cast<int>(wParam), lParam); return 0;
        case WM_SHOW_TAB:
            PressTabButton(static_cast<UINT>(wParam));
            ShowDlg(static_cast<UINT>(wParam));
            return 0;
        case WM_SPLITTER_MOVED:
            if (wParam == IDC_DIVIDER && lParam) DoResize(reinterpret_cast<const NMDIVIDERMOVE*>(lParam)->delta);
            return 0;
        default: return CMainWindowDlg::WindowProc(message, wParam, lParam);
    }
}

void VekDeskDlg::OnTimer(UINT_PTR id) {
    switch (id) {
    case TIMER_NOTHING: break;
    case TIMER_DESTROY:
        KillTimer(id);
        DestroyWindow();
        break;
    default: CMainWindowDlg::OnTimer(id);
    }
}
