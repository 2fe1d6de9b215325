#pragma once
// The host's main window until the desk's own main window takes its place:
// the pump's main receiver, showing who is logged on, the frames that arrive
// and whether the link is up. Closing it ends the program.
#include "CDialog.h"
#include "CListBox.h"
#include "CMsg.h"
#include "CStatic.h"

class HostMainWnd : public CDialog, public CMsg {
public:
    enum { IDD = 31000, IDC_OPERATOR = 1000, IDC_LINK_STATE = 1001, IDC_FRAMES = 1002 };

    explicit HostMainWnd(int userId);

    // Makes and shows the window and starts pumping the link's frames.
    BOOL CreateAndShow();

    bool OnRead(const char* frame, const int& length) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    // Enter and Escape leave the main window as it is.
    void OnOK() override {}
    void OnCancel() override {}

private:
    enum { TIMER_RECEIVE = 11 };

    void OnLinkLost();
    void AddFrameLine(const std::wstring& line);

    int userId_;
    CStatic operatorText_;
    CStatic linkStateText_;
    CListBox frames_;
};
