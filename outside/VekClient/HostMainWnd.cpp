#include "HostMainWnd.h"

#include <QCoreApplication>
#include <QString>

#include "CMenu.h"
#include "HostMessages.h"
#include "HostTrace.h"
#include "main/VekDeskMessages.h"

namespace {

const wchar_t* const kStatePictures[] = {L"Skin\\Default\\head_out.bmp", L"Skin\\Default\\head_nor.bmp",
                                         L"Skin\\Default\\head_busy.bmp", L"Skin\\Default\\head_away.bmp"};
constexpr int kStateCount = static_cast<int>(std::size(kStatePictures));

struct MenuEntry {
    UINT id;
    const wchar_t* text;
};
constexpr MenuEntry kMenu[] = {{HostMainWnd::ID_ONLINE, L"在线"},     {HostMainWnd::ID_BUSY, L"忙碌"},
                               {HostMainWnd::ID_AWAY, L"离开"},       {HostMainWnd::ID_OFFLINE, L"离线"},
                               {HostMainWnd::ID_SHOW_MAIN, L"显示主窗口"}, {HostMainWnd::ID_QUIT, L"退出"}};

}  // namespace

BOOL HostMainWnd::CreateHidden() {
    if (!CreateEx(0, nullptr, L"Vek desk", WS_POPUP, RECT{0, 0, 0, 0}, nullptr, 0)) return FALSE;
    tray_.Add(this, WM_TRAY_NOTIFY);
    ShowStatePicture();
    return TRUE;
}

LRESULT HostMainWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_STATE_TEXT:
            if (lParam) OnStateText(static_cast<int>(wParam), *reinterpret_cast<const CString*>(lParam));
            return 0;
        case WM_PEER_ACTIVITY: StartBlinking(); return 0;
        case WM_PEER_FOCUSED: StopBlinking(); return 0;
        case WM_MENU_COMMAND: ShowMenu(); return 0;
        case WM_TRAY_NOTIFY: OnTrayNotify(lParam); return 0;
        case WM_SWITCH_TO_CLASSIC: SwitchFormLater(true, 0); return 0;
        case WM_SWITCH_TO_INTEGRATED:
        case WM_INTEGRATED_MODE: SwitchFormLater(false, 0); return 0;
        // The classic form asks for one of the tabbed form's pages.
        case WM_SHOW_TAB: SwitchFormLater(false, static_cast<UINT>(wParam)); return 0;
        case WM_SWITCH_FORM_NOW:
            if (formSwitch_) formSwitch_(wParam == 1, static_cast<UINT>(lParam));
            return 0;
        case WM_LOGON_AGAIN: PostMessage(WM_LOGON_AGAIN_NOW); return 0;
        case WM_LOGON_AGAIN_NOW:
            if (logonAgain_) logonAgain_();
            return 0;
        case WM_CLOSE_REFUSED: HostTrace::Line("the main window refused to close"); return 0;
        case WM_LEAVE_SERVER:
            if (leaveServer_) leaveServer_();
            return 0;
        // The main window has already let go of everything; windows left open
        // are destroyed as the program unwinds, so none may refuse the close.
        case WM_CLOSE: QCoreApplication::exit(0); return 0;
        default: return CWnd::WindowProc(message, wParam, lParam);
    }
}

void HostMainWnd::SwitchFormLater(bool classic, UINT tab) {
    PostMessage(WM_SWITCH_FORM_NOW, classic ? 1 : 0, static_cast<LPARAM>(tab));
}

void HostMainWnd::OnStateText(int state, const CString& text) {
    stateText_ = text;
    state_ = state;
    HostTrace::Line("state text: " + QString::fromStdWString(text.str()).toStdString());
    tray_.SetTip(text);
    ShowStatePicture();
}

void HostMainWnd::ShowStatePicture() {
    statePicture_.LoadFromFile(kStatePictures[state_ >= 0 && state_ < kStateCount ? state_ : 0]);
    if (!blinking_ || blinkShown_) tray_.SetPicture(statePicture_);
}

void HostMainWnd::StartBlinking() {
    if (blinking_) return;
    blinking_ = true;
    blinkShown_ = true;
    SetTimer(TIMER_BLINK, BLINK_MS);
}

void HostMainWnd::StopBlinking() {
    if (!blinking_) return;
    KillTimer(TIMER_BLINK);
    blinking_ = false;
    blinkShown_ = true;
    tray_.SetPicture(statePicture_);
}

void HostMainWnd::OnTimer(UINT_PTR id) {
    if (id == TIMER_BLINK) return OnBlink();
    CWnd::OnTimer(id);
}

// The operator sees the news once the main window is in front.
void HostMainWnd::OnBlink() {
    if (MainWindowInFront()) return StopBlinking();
    blinkShown_ = !blinkShown_;
    tray_.SetPicture(blinkShown_ ? statePicture_ : noPicture_);
}

bool HostMainWnd::MainWindowInFront() const { return mainWindow_ && ::GetForegroundWindow() == mainWindow_; }

void HostMainWnd::OnTrayNotify(LPARAM mouseMessage) {
    if (mouseMessage == WM_RBUTTONUP) return ShowMenu();
    ShowMainWindow();
}

void HostMainWnd::ShowMenu() {
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    for (const MenuEntry& entry : kMenu) menu.AppendMenu(MF_STRING, entry.id, entry.text);
    if (state_ >= 0 && state_ < kStateCount) menu.CheckMenuItem(ID_OFFLINE + static_cast<UINT>(state_), MF_CHECKED);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
    if (chosen != 0) OnMenuItem(chosen);
}

void HostMainWnd::OnMenuItem(UINT id) {
    if (id >= ID_OFFLINE && id <= ID_AWAY) {
        if (mainWindow_) ::SendMessage(mainWindow_, WM_SET_STATE, id - ID_OFFLINE, 0);
    } else if (id == ID_SHOW_MAIN) {
        ShowMainWindow();
    } else if (id == ID_QUIT && quit_) {
        quit_();
    }
}

void HostMainWnd::ShowMainWindow() {
    if (!mainWindow_) return;
    ::ShowWindow(mainWindow_, SW_SHOW);
    ::SetForegroundWindow(mainWindow_);
    StopBlinking();
}
