#pragma once
// The window of a chat page that audio and video calls report to; the page
// shows it as its side panel while a call runs.
#include "chat/ChatPanelDlg.h"

class CVideoDlg : public ChatPanelDlg {
public:
    enum { IDD = 9072 };

    explicit CVideoDlg(CWnd* page) : ChatPanelDlg(IDD, page) {}
};
