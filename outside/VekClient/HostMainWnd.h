#pragma once
// The host's main window until the desk's own main window takes its place:
// the window the login windows report to while it is still hidden, then the
// pump's main receiver, showing who is logged on, the frames that arrive and
// whether the link is up. Closing it ends the program.
#include "CDialog.h"
#include "CListBox.h"
#include "CMsg.h"
#include "CStatic.h"

class HostMainWnd : public CDialog, public CMsg {
public:
    enum { IDD = 31000, IDC_OPERATOR = 1000, IDC_LINK_STATE = 1001, IDC_FRAMES = 1002 };

    explicit HostMainWnd(int userId = 0);

    // Makes the window without showing it.
    BOOL CreateHidden();
    // Shows who logged on and starts pumping the link's frames.
    void ShowLoggedOn(int userId);
    // Both, for the user id given at construction.
    BOOL CreateAndShow();

    bool OnRead(const char* frame, const int& length) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    // Enter and Escape leave the main window as it is.
    void OnOK() override {}
    void OnCancel() override {}

private:
    enum { TIMER_RECEIVE = 11 };

    void OnLinkLost();
    void OnStateText(const CString& text);
    void AddFrameLine(const std::wstring& line);

    int userId_;
    CStatic operatorText_;
    CStatic linkStateText_;
    CListBox frames_;
};
