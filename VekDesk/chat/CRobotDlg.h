#pragma once
// The robot panel of a visitor's chat page: the answers found for the
// visitor's last line.
#include "chat/ChatPanelDlg.h"
#include "CString.h"

class CRobotDlg : public ChatPanelDlg {
public:
    enum { IDD = 9099 };

    explicit CRobotDlg(CWnd* page) : ChatPanelDlg(IDD, page) {}

    // Looks the visitor's line up in the knowledge base.
    void MatchQuestion(const CString& text);
};
