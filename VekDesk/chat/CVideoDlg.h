#pragma once
// The window of a chat page that the page's talk component reports its calls
// to (WM_TALK_EVENT) and shows them in; the page shows it as its side panel
// while a call runs. It writes the call's status lines into the page, sends
// a colleague the invitations, and passes the peer's values back to the
// component.
#include "chat/ChatPanelDlg.h"

class CChatDlg;

class CVideoDlg : public ChatPanelDlg {
public:
    enum { IDD = 9072 };

    explicit CVideoDlg(CChatDlg* page);

    void OnTalkEvent(WPARAM kind, LPARAM value);
    // The status line of kind 1-3 and its value; other pairs show nothing.
    void ShowTalkStatus(WPARAM kind, LPARAM value);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

private:
    CChatDlg* Page() const;
    void InviteColleague(short code);
};
