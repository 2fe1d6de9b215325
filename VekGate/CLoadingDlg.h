#pragma once
// The logging-in window: shown while the host waits for the server's answer
// to the logon. It polls the link and ends with IDYES when the server
// accepted, IDNO when it refused (the reason goes to the link), or
// CLOSED_BY_OPERATOR from its close button. The answer stays queued in the
// link for the main window.
#include "CBitmap.h"
#include "CDefaultButton.h"
#include "CDialog.h"
#include "CHtmlCtrl.h"

class CData;

class CLoadingDlg : public CDialog {
public:
    enum { IDD = 4001 };
    enum { IDC_CANCEL_BUTTON = 1001, IDC_CLOSE_BUTTON = 1006, IDC_MIN_BUTTON = 1007, IDC_ANIMATION = 4001 };
    enum { TIMER_LOOK_RECV = 1 };
    static constexpr int CLOSED_BY_OPERATOR = 3;

    explicit CLoadingDlg(CWnd* parent = nullptr);

    // Set by the host before DoModal; not owned.
    CData* m_pData = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    LRESULT OnNcHitTest(CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    // Keeps the pointer off the animation.
    BOOL PreTranslateMessage(MSG* msg) override;

    void OnBnClickedCloseButton();
    void OnBnClickedMinButton();

private:
    void StartAnimation();
    void PlaceButtons();
    void EndWithReply(const char* frame, int length);
    // Between the caption band and as much again at the bottom.
    bool InMiddleBand(CPoint point) const;

    CBitmap m_background;
    CDefaultButton m_minButton;
    CDefaultButton m_closeButton;
    CDefaultButton m_cancelButton;
    CHtmlCtrl m_animation;
};
