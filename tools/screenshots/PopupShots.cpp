#include "PopupShots.h"

#include <QCursor>
#include <QWidget>
#include <string>

#include "common/CHtmlDlg.h"
#include "conversations/CInfoDlg.h"
#include "conversations/CKnwledgeDlg.h"
#include "main/CMainWindowDlg.h"
#include "main/VekDeskDlg.h"
#include "requests/CNotifyDlg.h"
#include "ShotCamera.h"

namespace {

// The demo's visitors ask for a conversation and leave words every few seconds.
ShotCamera::WindowKind Toast(int kind) {
    return [kind](CWnd* window) {
        auto* toast = dynamic_cast<CNotifyDlg*>(window);
        return toast && toast->GetKind() == kind;
    };
}

// The call request's countdown bar fills at the toast's first tick, a second after it opened.
constexpr int kFirstTickMs = 1500;

// Where the knowledge page's script places the pop-up: beside an entry of its list.
constexpr int kEntryLeft = 60;
constexpr int kEntryTop = 90;

// The knowledge entry the page pop-up shows, and time for its page to load.
constexpr LONG kKnowledgeEntry = 7;
constexpr int kPopupPageMs = 3000;

}  // namespace

void PopupShots::TakeAll() {
    CallRequestToast();
    LeaveWordToast();
    KnowledgePopup();
    PagePopup();
}

// With automatic accepting off, a visitor's request waits in a toast for the operator.
void PopupShots::CallRequestToast() {
    AcceptCallsAutomatically(false);
    camera_.SaveOpened("toast-call-request", Toast(CNotifyDlg::KIND_CALL_REQUEST), [] {}, kFirstTickMs);
    AcceptCallsAutomatically(true);
}

void PopupShots::LeaveWordToast() {
    camera_.SaveOpened("toast-leave-word", Toast(CNotifyDlg::KIND_LEAVE_WORD), [] {});
}

// The pop-up and its text window are two windows, one over the other. The
// pointer rests on it, as it does while the operator reads.
void PopupShots::KnowledgePopup() {
    auto* desk = dynamic_cast<VekDeskDlg*>(mainWindow_());
    if (!desk) return;
    std::wstring title = L"运费怎么算？";
    std::wstring content = L"<P>满99元<B>包邮</B>，不满99元收运费10元。</P><P>偏远地区另计。</P>";
    desk->Fire_ShowKBDetail(title.data(), content.data(), kEntryLeft, kEntryTop);
    auto* popup = ShotCamera::FindShown<CKnwledgeDlg>();
    if (!popup) {
        camera_.Fail("knowledge-popup", "the pop-up did not show");
        return;
    }
    QWidget* window = popup->GetWidget();
    QCursor::setPos(window->geometry().center());
    camera_.SaveStack(window, {popup->GetInfo() ? popup->GetInfo()->GetWidget() : nullptr}, "knowledge-popup");
    QCursor::setPos(window->geometry().bottomRight() + QPoint(50, 50));
    std::wstring none;
    desk->Fire_ShowKBDetail(none.data(), none.data(), 0, 0);
}

// A page script asks the main window to show a knowledge entry in a pop-up of its own.
void PopupShots::PagePopup() {
    camera_.SaveOpened("page-popup", ShotCamera::Kind<CHtmlDlg>(),
                       [this] { mainWindow_()->OpenViewChat2KnowBaseWin(kKnowledgeEntry); }, kPopupPageMs);
}

void PopupShots::AcceptCallsAutomatically(bool automatically) {
    CMainWindowDlg* main = mainWindow_();
    main->CheckDlgButton(CMainWindowDlg::IDC_AUTO_ACCEPT, automatically ? BST_CHECKED : BST_UNCHECKED);
    main->SendMessage(WM_COMMAND, MAKEWPARAM(CMainWindowDlg::IDC_AUTO_ACCEPT, BN_CLICKED));
}
