#pragma once
// A panel of the chat page: a child dialog that Enter and Escape never end.
#include "CDialog.h"

class ChatPanelDlg : public CDialog {
public:
    using CDialog::CDialog;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
