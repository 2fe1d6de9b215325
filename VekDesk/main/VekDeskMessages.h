#pragma once
// Window and bus message numbers of the main windows, their conversation
// area. WM_LINK_STATE comes with the link (CData.h), the host window's with
// HostMessages.h (WM_PEER_ACTIVITY and WM_PEER_FOCUSED travel on the bus too).
#include "HostMessages.h"
#include "WinDefs.h"

// Bus messages (CMsg::SendWindowMsg).
constexpr UINT WM_OPEN_PHRASE_SET = 0x468;
constexpr UINT WM_OPEN_SYSTEM_SET = 0x469;    // wParam: options page 0-5
constexpr UINT WM_OPEN_BULLETIN = 0x46A;      // wParam: bulletin id or 0; lParam: const wchar_t* recipient or 0
constexpr UINT WM_OPEN_SMS = 0x46B;
constexpr UINT WM_OPEN_LEAVE_WORD = 0x46C;    // wParam 0
constexpr UINT WM_OPEN_NOTIFY = 0x46F;        // wParam: const std::string_view* payload; lParam: CNotifyDlg kind
constexpr UINT WM_TITLE_CHANGED = 0x4C8;
constexpr UINT WM_WEB_STATE_CHANGED = 0x4CC;  // wParam: visitor record
constexpr UINT WM_MY_INFO_CHANGED = 0x4CE;
constexpr UINT WM_BULLETIN_ARRIVED = 0x4CF;   // wParam: const CString* content
constexpr UINT WM_OPEN_HELP = 0x54A;
constexpr UINT WM_OPEN_CHAT = 0x531;          // wParam: peer record
constexpr UINT WM_NOTIFY_CLOSED = 0x543;      // wParam: the notification (CNotifyDlg*), gone next
constexpr UINT WM_NOTIFY_ACCEPT = 0x545;      // wParam: visitor record
constexpr UINT WM_LOGON_DONE = 0x536;
constexpr UINT WM_PHRASE_RELOAD = 0x54F;
constexpr UINT WM_END_ALL_DIALOG = 0x550;
constexpr UINT WM_OPEN_CHAT_MANAGER = 0x471;  // wParam: peer record
constexpr UINT WM_WEB_INFO_REVISED = 0x4F6;   // wParam: the visitor's new record
constexpr UINT WM_OPEN_PUBLIC_MSG = 0x857;    // wParam: peer record; lParam: GBK text
constexpr UINT WM_SHOW_INFO = 0x4D1;          // wParam: visitor record whose row text changed
constexpr UINT WM_ROBOT_STATE_CHANGED = 0x4D3;  // the robot was switched on or off
// wParam: a conversation for the knowledge base, made with new char[] (int32
// user id, then GBK: from-name, 0x02, to-name, 0x02, content, NUL); the main
// window takes it over and frees it with delete[].
constexpr UINT WM_SET_CHAT2KNOWBASE = 0x54D;

// Window messages of the main window.
constexpr UINT WM_SHOW_MESSAGE = 0x4D4;   // wParam: const CString* text; lParam: message box flags
constexpr UINT WM_FORCED_LOGOUT = 0x4D6;  // lParam: message box flags
constexpr UINT WM_SET_STATE = 0x535;      // wParam: the chosen state
constexpr UINT WM_RESUME_LOGON = 0x539;
constexpr UINT WM_WEB_REQUEST = 0x549;    // wParam: visitor record

// To the conversation area: wParam the peer record (null for a colleague the
// store does not know), lParam a const strPeerFrame*.
constexpr UINT WM_PEER_MESSAGE = 0x530;

// Of the conversation containers and their tab strips.
constexpr UINT WM_CHANGE_PANE_ID = 0x4E6;      // to a tab strip; wParam: new peer record; lParam: the old one
constexpr UINT WM_INSERT_PHRASE = 0x4FC;       // wParam: const CString* text to insert
constexpr UINT WM_SHOW_TAB = 0x53E;            // to the main window; wParam: the tab's button id
constexpr UINT WM_SIDE_PANEL_CHANGED = 0x542;  // a chat window's side panel was shown or hidden
// WM_SIDE_PANEL_CHANGED's wParam: a call's panel took the side, or gave it back.
constexpr WPARAM SIDE_PANEL_TAKEN = 0;
constexpr WPARAM SIDE_PANEL_RELEASED = 1;
constexpr UINT WM_TAB_CHANGED = 0x551;         // from a tab strip; lParam: the peer record now shown
constexpr UINT WM_PEER_UPDATED = 0x552;        // wParam: peer record whose caption changed
constexpr UINT WM_TAB_CLOSED = 0x553;          // from a tab strip: its last tab is gone
// To a container: its chat windows go without ending their conversations,
// which went on elsewhere; nobody is told.
constexpr UINT WM_LEAVE_CONVERSATIONS = 0x554;

// What WM_PEER_MESSAGE carries: a frame handed on from its code field (frame
// byte 3, so the code is at bytes 0-1 and payload byte k at k + 2), with the
// number of bytes from there, so the receiver never reads past the frame.
struct strPeerFrame {
    const char* codeField = nullptr;
    int length = 0;
};
