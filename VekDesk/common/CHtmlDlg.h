#pragma once
// A skinned pop-up of a given size and caption that shows one of the
// server's pages, or an error text with a refresh button when the page could
// not be loaded. It destroys and deletes itself when closed, and tells its
// owner once with WM_POPUP_CLOSED.
#include "CButton.h"
#include "CDefaultButton.h"
#include "CDialog.h"
#include "CFont.h"
#include "CHtmlCtrl.h"
#include "CPaint.h"
#include "CStatic.h"
#include "common/PageErrorView.h"

constexpr UINT WM_POPUP_CLOSED = 0x54e;

class CHtmlDlg : public CDialog {
public:
    enum { IDD = 9109 };
    static constexpr int IDC_BROWSER = 9019;
    static constexpr int IDC_CLOSE = 9018;
    static constexpr int IDC_MINIMIZE = 9144;
    static constexpr int IDC_MAXIMIZE = 9145;
    static constexpr int IDC_ERROR_TEXT = PageErrorView::IDC_TEXT;
    static constexpr int IDC_REFRESH = PageErrorView::IDC_REFRESH;
    // Timer 1 closes after the close button; the owner starts timer 2 to
    // close the pop-up itself.
    static constexpr UINT_PTR TIMER_CLOSE = 1;
    static constexpr UINT_PTR TIMER_OWNER_CLOSE = 2;

    explicit CHtmlDlg(CWnd* parent = nullptr);

    // A shown pop-up of `address` that reports its closing to `owner`. An
    // empty address (a template that was refused or is missing) opens
    // nothing, nor does a window that cannot be made: both give null.
    static CHtmlDlg* Open(CWnd* owner, CSize size, const CString& caption, const CString& address,
                          CWnd* parent = nullptr);

    void SetWindowInfo(int width, int height, const CString& caption);
    void Navigate(const CString& url);

    CPaint m_painter;
    int m_width = 0;
    int m_height = 0;
    CString m_caption;
    CHtmlCtrl m_browser;
    CWnd* m_pOwner = nullptr;
    CDefaultButton m_minimizeButton;
    CDefaultButton m_maximizeButton;
    CDefaultButton m_closeButton;
    CStatic m_errorLabel;
    CButton m_refreshButton;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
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
    void StartClosing();
    CRect BrowserRect() const;
    void ShowPageError();
    void LoadPageAgain();

    CFont m_font;
};
