#pragma once
// The host program's own window. It never shows: the login and main windows
// report the operator's state text to it, and the main window ends the
// program by closing it. It keeps the program's tray icon: the own state's
// picture and text, blinking while a conversation has news the operator has
// not seen, and the host's menu (the four states, the main window, quit).
#include <functional>

#include "CBitmap.h"
#include "CWnd.h"
#include "TrayIcon.h"

class HostMainWnd : public CWnd {
public:
    static constexpr UINT WM_TRAY_NOTIFY = WM_USER + 0x700;
    // Posted to itself: the switch of form runs once the asking window's
    // message is over. wParam: 1 for the classic form; lParam: a tab of the
    // tabbed form to show, or 0.
    static constexpr UINT WM_SWITCH_FORM_NOW = WM_USER + 0x701;
    // Posted to itself: the new logon starts once the main window's message is over.
    static constexpr UINT WM_LOGON_AGAIN_NOW = WM_USER + 0x702;
    static constexpr UINT_PTR TIMER_BLINK = 1;
    static constexpr UINT BLINK_MS = 500;
    enum MenuItem : UINT {
        ID_OFFLINE = 100,  // + the state: 100 offline, 101 online, 102 busy, 103 away
        ID_ONLINE = 101,
        ID_BUSY = 102,
        ID_AWAY = 103,
        ID_SHOW_MAIN = 110,
        ID_QUIT = 111,
    };

    BOOL CreateHidden();
    // The main window the tray shows and whose state the menu sets.
    void SetMainWindow(HWND mainWindow) { mainWindow_ = mainWindow; }
    // Makes the other form of the main window: classic or tabbed, and the
    // tabbed form's tab to show (0 for none).
    using FormSwitch = std::function<void(bool classic, UINT tab)>;
    void SetFormSwitch(FormSwitch formSwitch) { formSwitch_ = std::move(formSwitch); }
    // Closes the main window and logs on again.
    void SetLogonAgain(std::function<void()> logonAgain) { logonAgain_ = std::move(logonAgain); }
    // Ends the program in order: the menu's quit.
    void SetQuit(std::function<void()> quit) { quit_ = std::move(quit); }
    // Leaves the server when the client ends (WM_LEAVE_SERVER).
    void SetLeaveServer(std::function<void()> leave) { leaveServer_ = std::move(leave); }
    // The state text last reported (what the tray icon shows).
    const CString& StateText() const { return stateText_; }
    int State() const { return state_; }
    bool IsBlinking() const { return blinking_; }
    const TrayIcon& Tray() const { return tray_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;

private:
    void OnStateText(int state, const CString& text);
    void ShowStatePicture();
    void StartBlinking();
    void StopBlinking();
    void OnBlink();
    void OnTrayNotify(LPARAM mouseMessage);
    void ShowMenu();
    void OnMenuItem(UINT id);
    void ShowMainWindow();
    bool MainWindowInFront() const;
    void SwitchFormLater(bool classic, UINT tab);

    CString stateText_;
    int state_ = 0;
    HWND mainWindow_ = nullptr;
    FormSwitch formSwitch_;
    std::function<void()> logonAgain_;
    std::function<void()> quit_;
    std::function<void()> leaveServer_;
    TrayIcon tray_;
    CBitmap statePicture_;
    CBitmap noPicture_;
    bool blinking_ = false;
    bool blinkShown_ = true;
};
