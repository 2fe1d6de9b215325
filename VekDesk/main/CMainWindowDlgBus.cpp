// CMainWindowDlg: the bus messages no other window took, the window
// messages both forms handle alike, and what goes to the host window.
#include <cstring>
#include <string_view>

#include "CData.h"
#include "CInfoMgr.h"
#include "common/CHtmlDlg.h"
#include "CUtility.h"
#include "main/CMainWindowDlg.h"
#include "main/ToolWindowOpener.h"
#include "main/VekDeskMessages.h"
#include "requests/CNotifyDlg.h"
#include "ShellOpen.h"

namespace {

// Passed to ReadIniString as the buffer's size, so the help address read from the client ini never
// runs past the 1024-byte stack buffer.
constexpr int kHelpUrlBytes = 1024;

}  // namespace

// ------------------------------------------------------------------ the bus

bool CMainWindowDlg::OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) {
    // The counts are reset before the opener runs, so the leave-word or bulletin caption returns
    // to zero even when ToolWindowOpener takes the message and returns early.
    switch (message) {
        case WM_OPEN_BULLETIN: ResetBulletinCount(); break;
        case WM_OPEN_LEAVE_WORD: ResetLeaveWordCount(); break;
        default: break;
    }
    // The tool-window opener has first claim; only a message it leaves is matched below.
    if (ToolWindowOpener::Open(message, wParam, lParam, *this)) return true;
    switch (message) {
        // The notification goes on to this window's own WindowProc, which reads wParam as a
        // std::string_view pointer and lParam as the kind; SendMessage returns only after that
        // handling, so the sender's view need only live that long.
        case WM_OPEN_NOTIFY: SendMessage(WM_OPEN_NOTIFY, wParam, lParam); return true;
        case WM_TITLE_CHANGED: SetDlgItemText(form_.titleId, CInfoMgr::Instance()->GetTitle().c_str()); return true;
        // wParam is the visitor whose state changed; RemoveGoneVisitor decides whether its row
        // goes.
        case WM_WEB_STATE_CHANGED: RemoveGoneVisitor(reinterpret_cast<const strWebInfo*>(wParam)); return true;
        case WM_MY_INFO_CHANGED:
            ShowOwnName(L"%s(%d)");
            operatorTree_.RenewOwnItem();
            return true;
        case WM_BULLETIN_ARRIVED: OnBulletinArrived(reinterpret_cast<const CString*>(wParam)); return true;
        case WM_SHOW_INFO: SetShowInfo(reinterpret_cast<const strWebInfo*>(wParam)); return true;
        // Both go to the form's container with wParam as it came; with no container they are still
        // reported taken, so no later receiver sees them.
        case WM_OPEN_CHAT:
        case WM_PEER_UPDATED:
            if (CWnd* conversations = Conversations()) conversations->SendMessage(message, wParam);
            return true;
        case WM_NOTIFY_CLOSED: notifications_.OnClosed(reinterpret_cast<const CNotifyDlg*>(wParam)); return true;
        // An accept made from a notification takes the same path as WM_WEB_REQUEST in WindowProc.
        case WM_NOTIFY_ACCEPT: SetWebRequest(reinterpret_cast<strWebInfo*>(wParam)); return true;
        case WM_OPEN_HELP: OpenHelp(); return true;
        case WM_PEER_ACTIVITY: OnPeerActivity(reinterpret_cast<const strPeerInfo*>(wParam)); return true;
        case WM_PEER_FOCUSED:
            // Posted, so the host handles the focus change after this call returns; wParam goes on
            // unchanged.
            if (host_) host_->PostMessage(WM_PEER_FOCUSED, wParam);
            return true;
        case WM_SET_CHAT2KNOWBASE: knowledgeHandOff_.Hold(reinterpret_cast<char*>(wParam)); return true;
        case WM_OPEN_PUBLIC_MSG:
            OpenPulicMsg(reinterpret_cast<strPeerInfo*>(wParam), reinterpret_cast<const char*>(lParam));
            return true;
        // False leaves the message to the bus's other receivers.
        default: return false;
    }
}

// The field and the button caption go back to zero together.
void CMainWindowDlg::ResetBulletinCount() {
    bulletinCount_ = 0;
    ShowCount(IDC_BULLETIN, form_.bulletinCaption, 0);
}

void CMainWindowDlg::ResetLeaveWordCount() {
    leaveWordCount_ = 0;
    ShowCount(IDC_LEAVE_WORD, form_.leaveWordCaption, 0);
}

// A visitor who is still waiting or talking keeps the row.
void CMainWindowDlg::RemoveGoneVisitor(const strWebInfo* visitor) {
    // A null visitor is ignored.
    if (!visitor || visitor->state == 1) return;
    // A negative row means the list shows no row for this visitor, and nothing is deleted.
    const int row = VisitorRow(visitor);
    if (row >= 0) visitors_.DeleteItem(row);
}

void CMainWindowDlg::OnBulletinArrived(const CString* content) {
    // Without content the strip still shows and the bulletin count still rises by one.
    if (content) SetDlgItemText(form_.noticeLineId, *content);
    ShowNoticeStrip(true);
    CountBulletin();
}

void CMainWindowDlg::SetShowInfo(const strWebInfo* visitor) {
    if (visitor) ShowTalkingRow(visitor);
}

// The opener takes web and mail addresses only, and logs what it refuses.
void CMainWindowDlg::OpenHelp() {
    char buffer[kHelpUrlBytes];
    int size = kHelpUrlBytes;
    CUtility& utility = *CUtility::Instance();
    // A missing key or file opens nothing.
    if (!utility.ReadIniString("Web", "HelpUrl", buffer, size, "VekClient.ini")) return;
    sys::ShellOpen::Open(utility.CToW(buffer));
}

void CMainWindowDlg::OnLeaveWordButton() {
    ResetLeaveWordCount();
    SendWindowMsg(WM_OPEN_LEAVE_WORD, 0, 0);
}

void CMainWindowDlg::OnBulletinButton() {
    ResetBulletinCount();
    SendWindowMsg(WM_OPEN_BULLETIN, 0, 0);
}

// --------------------------------------------------------- window messages

LRESULT CMainWindowDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_OPEN_NOTIFY:
            // A null wParam is ignored; otherwise wParam points to the payload and lParam carries
            // the notification's kind.
            if (wParam) OpenNotifyDlg(static_cast<int>(lParam), *reinterpret_cast<const std::string_view*>(wParam));
            return 0;
        case WM_SHOW_MESSAGE:
            // wParam points to the text and lParam goes to ShowBox as its flags.
            if (wParam) ShowBox(reinterpret_cast<const CString*>(wParam)->GetString(), static_cast<UINT>(lParam));
            return 0;
        case WM_FORCED_LOGOUT: OnForcedLogout(static_cast<UINT>(lParam)); return 0;
        case WM_OPEN_CHAT:
            OpenChat(reinterpret_cast<strPeerInfo*>(wParam));
            return 0;
        case WM_RESUME_LOGON: OnResumeLogon(); return 0;
        case WM_SET_STATE: OnSetState(wParam); return 0;
        case WM_LINK_STATE: OnLinkState(wParam); return 0;
        // The host's menu: any bus message, without parameters.
        case WM_MENU_COMMAND: SendWindowMsg(static_cast<UINT>(wParam), 0, 0); return 0;
        case WM_WEB_REQUEST: SetWebRequest(reinterpret_cast<strWebInfo*>(wParam)); return 0;
        case WM_POPUP_CLOSED: OnPopupClosed(); return 0;
        // wParam and lParam carry the x and y of the double click.
        case WM_TREE_DBLCLK: OnTreeDoubleClick(CPoint(static_cast<int>(wParam), static_cast<int>(lParam))); return 0;
        default: return CDialog::WindowProc(message, wParam, lParam);
    }
}

// The window manager's close (its close button, Alt+F4) is the close button's:
// quit or hide as [ExitMode] says, never a window gone while the client stays
// logged on.
void CMainWindowDlg::OnSysCommand(UINT id, LPARAM lParam) {
    // The low four bits of a system command id are used by the system, so the id is masked before
    // it is compared with SC_CLOSE.
    if ((id & 0xFFF0) == SC_CLOSE) return OnCloseButton();
    CDialog::OnSysCommand(id, lParam);
}
