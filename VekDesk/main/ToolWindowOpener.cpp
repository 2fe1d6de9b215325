#include "main/ToolWindowOpener.h"

#include "bulletins/CBulletinDlg.h"
#include "CMsg.h"
#include "CUtility.h"
#include "leavewords/CLeavewordDlg.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "options/CSetSystemDlg.h"
#include "phrases/CPharseSetDlg.h"
#include "records/CChatManagerDlg.h"
#include "sms/CSmsPlatformDlg.h"

bool ToolWindowOpener::broadcastingSystemSet_ = false;

bool ToolWindowOpener::Open(UINT message, WPARAM wParam, LPARAM lParam, CMsg& bus) {
    switch (message) {
        case WM_OPEN_PHRASE_SET: Make<CPharseSetDlg>(); return true;
        case WM_OPEN_SYSTEM_SET: OpenSystemSet(wParam, lParam, bus); return true;
        case WM_OPEN_BULLETIN: OpenBulletins(wParam, lParam); return true;
        case WM_OPEN_LEAVE_WORD: Make<CLeavewordDlg>(); return true;
        case WM_OPEN_SMS:
            if (Make<CSmsPlatformDlg>()) bus.Send(MSG_GET_SMS_INFO, nullptr, 0);
            return true;
        case WM_OPEN_CHAT_MANAGER: OpenChatManager(wParam); return true;
        default: return false;
    }
}

template <typename Window>
Window* ToolWindowOpener::Make() {
    auto* window = new Window();
    if (window->CreateOnDesktop()) return window;
    delete window;
    CUtility::Instance()->WriteToLog("ToolWindowOpener: a tool window could not be created");
    return nullptr;
}

void ToolWindowOpener::OpenSystemSet(WPARAM page, LPARAM lParam, CMsg& bus) {
    if (broadcastingSystemSet_) {
        CUtility::Instance()->WriteToLog("ToolWindowOpener: the new options window did not take its page");
        return;
    }
    if (!Make<CSetSystemDlg>()) return;
    broadcastingSystemSet_ = true;
    bus.SendWindowMsg(WM_OPEN_SYSTEM_SET, page, lParam);
    broadcastingSystemSet_ = false;
}

void ToolWindowOpener::OpenChatManager(WPARAM peer) {
    auto* manager = new CChatManagerDlg(nullptr);
    if (peer) manager->SetInitialPeer(TRUE, reinterpret_cast<strPeerInfo*>(peer));
    if (!manager->Create(CChatManagerDlg::IDD, nullptr)) {
        delete manager;
        CUtility::Instance()->WriteToLog("ToolWindowOpener: the chat record manager could not be created");
        return;
    }
    manager->ShowWindow(SW_SHOW);
}

// For a notification's bulletin only its viewer shows; the list comes with
// its "公告列表" button or the next request.
void ToolWindowOpener::OpenBulletins(WPARAM bulletinId, LPARAM recipient) {
    auto* list = new CBulletinDlg();
    if (!list->Create(CBulletinDlg::IDD, nullptr)) {
        delete list;
        CUtility::Instance()->WriteToLog("ToolWindowOpener: the bulletin list could not be created");
        return;
    }
    if (recipient) list->OpenNewBulletinFor(reinterpret_cast<const wchar_t*>(recipient));
    if (bulletinId) {
        list->ShowBulletinById(static_cast<int>(bulletinId));
    } else {
        list->ShowWindow(SW_SHOW);
    }
}
