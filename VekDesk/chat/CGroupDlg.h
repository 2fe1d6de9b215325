#pragma once
// The panel ("多人对话设置") where the operator picks colleagues for a
// multi-person conversation. It stays hidden until the page's group button
// shows it, and deletes itself when its window goes.
#include "CDialog.h"

class CChatDlg;

class CGroupDlg : public CDialog {
public:
    enum { IDD = 9079 };

    explicit CGroupDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    CChatDlg* m_pPage = nullptr;

protected:
    void PostNcDestroy() override;
};
