#pragma once
// The file and picture transfer strip of a chat page. For now it holds no
// transfer: it is the strip the page places below its display, and it
// deletes itself when its window goes.
#include "chat/ChatPanelDlg.h"

class CChatDlg;

class CFileDlg : public ChatPanelDlg {
public:
    enum { IDD = 9051 };

    explicit CFileDlg(CChatDlg* page);

    // Ends the running transfer; true when the page may close.
    bool Cancel();

protected:
    void PostNcDestroy() override;

private:
    CChatDlg* page_;
};
