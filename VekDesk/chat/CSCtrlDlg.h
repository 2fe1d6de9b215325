#pragma once
// The remote-assistance panel of a chat page, its side panel while remote
// assistance runs.
#include "chat/ChatPanelDlg.h"

class CSCtrlDlg : public ChatPanelDlg {
public:
    enum { IDD = 9075 };

    explicit CSCtrlDlg(CWnd* page) : ChatPanelDlg(IDD, page) {}
};
