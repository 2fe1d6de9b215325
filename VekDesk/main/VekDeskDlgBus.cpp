// VekDeskDlg: the bus messages no other window took, the window messages,
// the commands, and what goes to the host window.
#include <cstring>
#include <string_view>

#include "CData.h"
#include "CInfoMgr.h"
#include "common/CDragDivider.h"
#include "common/CHtmlDlg.h"
#include "common/ShowSkinMessageBox.h"
#include "conversations/CIntegratedDlg.h"
#include "CUtility.h"
#include "main/ToolWindowOpener.h"
#include "main/VekDeskDlg.h"
#include "main/VekDeskMessages.h"
#include "requests/CDivertDlg.h"
#include "requests/CNotifyDlg.h"
#include "ShellOpen.h"

namespace {

constexpr UINT kCloseDelayMs = 20;
constexpr int kHelpUrlBytes = 1024;
const wchar_t* const kLeaveWordCaption = L"留言(0)";
const wchar_t* const kBulletinCaption = L"公告(0)";

// The bus messages the host's menu may ask the main window to broadcast.
constexpr UINT kMenuMessages[] = {WM_OPEN_SYSTEM_SET, WM_OPEN_BULLETIN,    WM_OPEN_LEAVE_WORD, WM_OPEN_SMS,
                                  WM_OPEN_CHAT_MANAGER, WM_OPEN_PHRASE_SET, WM_OPEN_HELP};

bool IsWebAddress(std::wstring_view address) {
    return address.rfind(L"http://", 0) == 0 || address.rfind(L"https://", 0) == 0;
}

}  // namespace

// ------------------------------------------------------------------ the bus

bool VekDeskDlg::OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_OPEN_BULLETIN: ResetBulletinCount(); break;
        case WM_OPEN_LEAVE_WORD: ResetLeaveWordCount(); break;
        default: break;
    }
    if (ToolWindowOpener::Open(message, wParam, lParam, *this)) return true;
    switch (message) {
        case WM_OPEN_NOTIFY: SendMessage(WM_OPEN_NOTIFY, wParam, lParam); return true;
        case WM_TITLE_CHANGED: SetDlgItemText(IDC_TITLE, CInfoMgr::Instance()->GetTitle().c_str()); return true;
        case WM_WEB_STATE_CHANGED: RemoveGoneVisitor(reinterpret_cast<const strWebInfo*>(wParam)); return true;
        case WM_MY_INFO_CHANGED:
            ShowOwnName(L"%s(%d)");
            operatorTree_.RenewOwnItem();
            return true;
        case WM_BULLETIN_ARRIVED: OnBulletinArrived(reinterpret_cast<const CString*>(wParam)); return true;
        case WM_SHOW_INFO: SetShowInfo(reinterpret_cast<const strWebInfo*>(wParam)); return true;
        case WM_OPEN_CHAT:
        case WM_SIDE_PANEL_CHANGED:
        case WM_PEER_UPDATED:
            if (integrated_) integrated_->SendMessage(message, wParam);
            return true;
        case WM_NOTIFY_CLOSED: notifications_.OnClosed(reinterpret_cast<const CNotifyDlg*>(wParam)); return true;
        case WM_NOTIFY_ACCEPT: SetWebRequest(reinterpret_cast<strWebInfo*>(wParam)); return true;
        case WM_OPEN_HELP: OpenHelp(); return true;
        case WM_PEER_ACTIVITY: OnPeerActivity(reinterpret_cast<const strPeerInfo*>(wParam)); return true;
        case WM_PEER_FOCUSED:
            if (host_) host_->PostMessage(WM_PEER_FOCUSED, wParam);
            return true;
        case WM_SET_CHAT2KNOWBASE: knowledgeHandOff_.Hold(reinterpret_cast<char*>(wParam)); return true;
        case WM_OPEN_PUBLIC_MSG:
            OpenPulicMsg(reinterpret_cast<strPeerInfo*>(wParam), reinterpret_cast<const char*>(lParam));
            return true;
        default: return false;
    }
}

void VekDeskDlg::ResetBulletinCount() {
    bulletinCount_ = 0;
    SetDlgItemText(IDC_BULLETIN, kBulletinCaption);
}

void VekDeskDlg::ResetLeaveWordCount() {
    leaveWordCount_ = 0;
    SetDlgItemText(IDC_LEAVE_WORD, kLeaveWordCaption);
}

// A visitor who is still waiting or talking keeps the row.
void VekDeskDlg::RemoveGoneVisitor(const strWebInfo* visitor) {
    if (!visitor || visitor->state == 1) return;
    const int row = VisitorRow(visitor);
    if (row >= 0) visitors_.DeleteItem(row);
}

void VekDeskDlg::OnBulletinArrived(const CString* content) {
    if (content) SetDlgItemText(IDC_NOTICE_LINE, *content);
    SetDrawRect(true);
    CountBulletin();
}

void VekDeskDlg::SetShowInfo(const strWebInfo* visitor) {
    if (visitor) ShowTalkingRow(visitor);
}

void VekDeskDlg::OpenHelp() {
    char buffer[kHelpUrlBytes];
    int size = kHelpUrlBytes;
    CUtility& utility = *CUtility::Instance();
    if (!utility.ReadIniString("Web", "HelpUrl", buffer, size, "VekClient.ini")) return;
    const std::wstring address = utility.CToW(buffer);
    if (!IsWebAddress(address)) {
        utility.WriteToLog("VekDeskDlg: the help address is no web page; nothing opened");
        return;
    }
    sys::ShellOpen::Open(address);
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
        case IDOK:
        case IDCANCEL: return TRUE;  // Enter and Escape never close the main window.
        case IDC_CLOSE: SetTimer(TIMER_BUT_CLOSE, kCloseDelayMs); return TRUE;
        case IDC_AUTO_ACCEPT: OnAutoAcceptClicked(); return TRUE;
        case IDC_MIN: ShowWindow(SW_HIDE); return TRUE;
        case IDC_TAB_TALK:
        case IDC_TAB_CRM:
        case IDC_TAB_DATA:
        case IDC_TAB_SEAT:
        case IDC_TAB_SYS_SET:
        case IDC_TAB_TEL:
        case IDC_TAB_SMS: OnTabCommand(LOWORD(wParam)); return TRUE;
        case IDC_LEAVE_WORD:
            ResetLeaveWordCount();
            SendWindowMsg(WM_OPEN_LEAVE_WORD, 0, 0);
            return TRUE;
        case IDC_NOTICE_LINE: SetDrawRect(false); [[fallthrough]];
        case IDC_BULLETIN:
            ResetBulletinCount();
            SendWindowMsg(WM_OPEN_BULLETIN, 0, 0);
            return TRUE;
        case IDC_HELP: SendWindowMsg(WM_OPEN_HELP, 0, 0); return TRUE;
        case IDC_MENU:
            if (host_) host_->SendMessage(WM_MENU_COMMAND);
            return TRUE;
        case IDC_HEAD:
        case IDC_OPTIONS: SendWindowMsg(WM_OPEN_SYSTEM_SET, 0, 0); return TRUE;
        case IDC_CHANGE: SwitchToClassic(); return TRUE;
        case ID_SEND_MESSAGE:
        case ID_CHAT_RECORDS:
        case ID_GROUP_BULLETIN:
        case ID_GROUP_CHAT: OnMenuItem(LOWORD(wParam)); return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}

void VekDeskDlg::SwitchToClassic() {
    if (ShowBox(L"您是否想转换到经典模式", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (integrated_) integrated_->GetTabStrip().RemoveAll();
    if (host_) host_->SendMessage(WM_SWITCH_TO_CLASSIC);
}

// --------------------------------------------------------- window messages

LRESULT VekDeskDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE: SetTimer(TIMER_DESTROY, kCloseDelayMs); return 0;
        case WM_OPEN_NOTIFY:
            if (wParam) OpenNotifyDlg(static_cast<int>(lParam), *reinterpret_cast<const std::string_view*>(wParam));
            return 0;
        case WM_DIVERT_TARGET: OnDivert(static_cast<int>(wParam), lParam); return 0;
        case WM_SHOW_MESSAGE:
            if (wParam) ShowBox(reinterpret_cast<const CString*>(wParam)->GetString(), static_cast<UINT>(lParam));
            return 0;
        case WM_FORCED_LOGOUT: OnForcedLogout(static_cast<UINT>(lParam)); return 0;
        case WM_OPEN_CHAT:
            if (integrated_) integrated_->SendMessage(WM_OPEN_CHAT, wParam);
            return 0;
        case WM_RESUME_LOGON: OnResumeLogon(); return 0;
        case WM_SET_STATE: OnSetState(wParam); return 0;
        case WM_LINK_STATE: OnLinkState(wParam); return 0;
        case WM_MENU_COMMAND: OnMenuCommand(static_cast<UINT>(wParam)); return 0;
        case WM_SHOW_TAB:
            PressTabButton(static_cast<UINT>(wParam));
            ShowDlg(static_cast<UINT>(wParam));
            return 0;
        case WM_WEB_REQUEST: SetWebRequest(reinterpret_cast<strWebInfo*>(wParam)); return 0;
        case WM_POPUP_CLOSED: OnPopupClosed(); return 0;
        case WM_SPLITTER_MOVED:
            if (wParam == IDC_DIVIDER && lParam) DoResize(reinterpret_cast<const NMDIVIDERMOVE*>(lParam)->delta);
            return 0;
        case WM_TREE_DBLCLK: OnTreeDoubleClick(CPoint(static_cast<int>(wParam), static_cast<int>(lParam))); return 0;
        default: return CDialog::WindowProc(message, wParam, lParam);
    }
}

void VekDeskDlg::OnMenuCommand(UINT busMessage) {
    for (const UINT allowed : kMenuMessages) {
        if (allowed != busMessage) continue;
        SendWindowMsg(busMessage, 0, 0);
        return;
    }
    CUtility::Instance()->WriteToLog("VekDeskDlg: the host's menu asked for a message it may not send; dropped");
}
