#pragma once
// A skinned pop-up of a given size and caption that shows one of the
// server's pages. It destroys and deletes itself when closed, and tells its
// owner once with WM_POPUP_CLOSED.
#include "CBitmap.h"
#include "CButton.h"
#include "CDialog.h"
#include "CHtmlCtrl.h"

constexpr UINT WM_POPUP_CLOSED = 0x54e;

class CHtmlDlg : public CDialog {
public:
    enum { IDD = 9109 };
    static constexpr int IDC_BROWSER = 9019;
    static constexpr int IDC_CLOSE = 9018;
    static constexpr int IDC_MINIMIZE = 9144;
    static constexpr int IDC_MAXIMIZE = 9145;
    // Timer 1 closes after the close button; the owner starts timer 2 to
    // close the pop-up itself.
    static constexpr UINT_PTR TIMER_CLOSE = 1;
    static constexpr UINT_PTR TIMER_OWNER_CLOSE = 2;

    explicit CHtmlDlg(CWnd* parent = nullptr);

    void SetWindowInfo(int width, int height, const CString& caption);
    void Navigate(const CString& url);

    int m_width = 0;
    int m_height = 0;
    CString m_caption;
    CHtmlCtrl m_browser;
    CWnd* m_pOwner = nullptr;
    CButton m_minimizeButton;
    CButton m_maximizeButton;
    CButton m_closeButton;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Enter belongs to the page, never to the dialog.
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    LRESULT OnNcHitTest(CPoint point) override;
    void PostNcDestroy() override;

private:
    void PlaceCaptionButtons();
    void StartClosing();

    CBitmap m_frame;
};
