/*
 * Opens each tool window by sending the main window the message that asks for it, with the page or
 * visitor as WPARAM, and saves it through the camera. Windows reached from a tool window are
 * opened by sending it the WM_COMMAND or WM_NOTIFY a click would. A tool window held open for that
 * is closed with CloseAndWait before the next step.
 */
#include "ToolShots.h"

#include <QWidget>
#include <iterator>

#include "bulletins/CBulletinDlg.h"
#include "bulletins/CNewBulletinDlg.h"
#include "bulletins/CSeeBulletinDlg.h"
#include "CInfoMgr.h"
#include "leavewords/CLeavewordDlg.h"
#include "main/CMainWindowDlg.h"
#include "main/VekDeskMessages.h"
#include "MessageLoop.h"
#include "options/CRobotSetDlg.h"
#include "options/CSetSystemDlg.h"
#include "phrases/CPharseSetDlg.h"
#include "records/CChatManagerDlg.h"
#include "records/CGetDateDlg.h"
#include "robot/CRobotEditDlg.h"
#include "ShotCamera.h"
#include "sms/CSmsPlatformDlg.h"

namespace {

// This is the index of "options-robot" in the page list of Options, the page whose edit command
// opens the knowledge editor.
constexpr WPARAM kRobotPage = 4;
// The demo visitor whose conversation the records show.
const char* const kVisitorWithRecords = "V1001";

// A missing window gives a null owner, and callers then skip the windows it would open.
CWnd* OwnerOf(QWidget* window) { return window ? MessageLoop::OwnerOf(window) : nullptr; }

}  // namespace

void ToolShots::TakeAll() {
    Options();
    RobotEditor();
    Phrases();
    Bulletins();
    LeaveWords();
    Sms();
    ChatRecords();
}

void ToolShots::Options() {
    static const char* const kPages[] = {"options-personal", "options-auto-reply", "options-basic",
                                         "options-password", "options-robot",       "options-general"};
    // The index doubles as the page WPARAM: page 2 opens the options window on "options-basic",
    // and SaveOpened closes each window before the next page opens.
    for (WPARAM page = 0; page < std::size(kPages); ++page) {
        camera_.SaveOpened(kPages[page], ShotCamera::Kind<CSetSystemDlg>(), [&] { Ask(WM_OPEN_SYSTEM_SET, page); });
    }
}

// The robot page opens the knowledge editor over the options window.
void ToolShots::RobotEditor() {
    QWidget* options = ShotCamera::Open(ShotCamera::Kind<CSetSystemDlg>(), [&] { Ask(WM_OPEN_SYSTEM_SET, kRobotPage); });
    // The robot page is shown inside the options window, so it is found by class rather than as a
    // new window.
    if (auto* robotPage = ShotCamera::FindShown<CRobotSetDlg>()) {
        camera_.SaveOpened("robot-editor", ShotCamera::Kind<CRobotEditDlg>(),
                           [&] { robotPage->SendMessage(WM_COMMAND, CRobotSetDlg::IDC_EDIT); });
    } else {
        // Saving nothing still records the "robot-editor" picture as failed.
        camera_.Save(static_cast<QWidget*>(nullptr), "robot-editor");
    }
    ShotCamera::CloseAndWait(options);
}

void ToolShots::Phrases() {
    camera_.SaveOpened("phrase-settings", ShotCamera::Kind<CPharseSetDlg>(), [&] { Ask(WM_OPEN_PHRASE_SET); });
}

// The list opens the viewer on a double click and the publishing window from its button.
void ToolShots::Bulletins() {
    QWidget* list = ShotCamera::Open(ShotCamera::Kind<CBulletinDlg>(), [&] { Ask(WM_OPEN_BULLETIN); });
    camera_.Save(list, "bulletins");
    CWnd* bulletins = OwnerOf(list);
    if (!bulletins) return;
    camera_.SaveOpened("bulletin-viewer", ShotCamera::Kind<CSeeBulletinDlg>(), [&] {
        // This is the notification a double click on the list's first row sends, zeroed except for
        // its id, code and row.
        NMITEMACTIVATE click{};
        click.hdr.idFrom = CBulletinDlg::IDC_LIST;
        click.hdr.code = NM_DBLCLK;
        click.iItem = 0;
        bulletins->SendMessage(WM_NOTIFY, CBulletinDlg::IDC_LIST, reinterpret_cast<LPARAM>(&click));
    });
    camera_.SaveOpened("bulletin-publish", ShotCamera::Kind<CNewBulletinDlg>(),
                       [&] { bulletins->SendMessage(WM_COMMAND, CBulletinDlg::IDC_PUBLISH); });
    ShotCamera::CloseAndWait(list);
}

void ToolShots::LeaveWords() {
    camera_.SaveOpened("leave-words", ShotCamera::Kind<CLeavewordDlg>(), [&] { Ask(WM_OPEN_LEAVE_WORD); });
}

void ToolShots::Sms() {
    QWidget* sms = ShotCamera::Open(ShotCamera::Kind<CSmsPlatformDlg>(), [&] { Ask(WM_OPEN_SMS); });
    camera_.Save(sms, "sms-settings");
    if (CWnd* platform = OwnerOf(sms)) {
        // The same window is saved again after switching to its send tab.
        platform->SendMessage(WM_COMMAND, CSmsPlatformDlg::IDC_SEND_TAB);
        camera_.Save(sms, "sms-send");
    }
    ShotCamera::CloseAndWait(sms);
}

// The records of a visitor's conversation, and the date picker of their search.
void ToolShots::ChatRecords() {
    strPeerInfo* visitor = CInfoMgr::Instance()->FindWeb(kVisitorWithRecords);
    // The visitor's record travels as a pointer in WPARAM.
    QWidget* records = ShotCamera::Open(ShotCamera::Kind<CChatManagerDlg>(),
                                        [&] { Ask(WM_OPEN_CHAT_MANAGER, reinterpret_cast<WPARAM>(visitor)); });
    camera_.Save(records, "chat-records");
    if (CWnd* manager = OwnerOf(records)) {
        // The picker closes itself once it is no longer the active window.
        camera_.SaveOpened(
            "date-picker", ShotCamera::Kind<CGetDateDlg>(),
            [&] { manager->SendMessage(WM_COMMAND, CChatManagerDlg::IDC_TO_DATE_BUTTON); }, 0);
    }
    ShotCamera::CloseAndWait(records);
}

void ToolShots::Ask(unsigned message, unsigned long long wParam) { mainWindow_()->SendWindowMsg(message, wParam, 0); }
