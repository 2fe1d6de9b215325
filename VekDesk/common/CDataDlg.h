#pragma once
// A pane that shows one of the server's pages: a loading picture until the
// page has loaded, then the page; an error text with a refresh button when
// the page could not be loaded.
#include "CButton.h"
#include "CDialog.h"
#include "CFont.h"
#include "CHtmlCtrl.h"
#include "CPictureEx.h"
#include "CStatic.h"
#include "common/PageErrorView.h"

// Navigates a framed pane; wParam is a wide address.
constexpr UINT WM_DATA_NAVIGATE = 0x547;
// Shows the browser and hides the loading and error views.
constexpr UINT WM_DATA_SHOW_BROWSER = 0x548;

class CDataDlg : public CDialog {
public:
    enum { IDD = 9007 };
    static constexpr int IDC_BROWSER = 9019;
    static constexpr int IDC_ERROR_TEXT = PageErrorView::IDC_TEXT;
    static constexpr int IDC_LOADING_PICTURE = 9232;
    static constexpr int IDC_LOADING_TEXT = 9233;
    static constexpr int IDC_REFRESH = PageErrorView::IDC_REFRESH;
    static constexpr UINT_PTR TIMER_SCRIPT_DIALOG = 1;

    explicit CDataDlg(CWnd* parent = nullptr);

    void Navigate(const CString& url);
    // Whether the bridge call being carried out is this pane's page's.
    bool IsPageCalling() const;

    CHtmlCtrl m_browser;
    CButton m_refreshButton;
    CStatic m_errorLabel;
    CStatic m_loadingLabel;
    CPictureEx m_loadingAnimation;
    int m_framed = 0;
    int m_errorShown = 0;
    int m_dialogSeen = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Keys belong to the page: a pane has no default or cancel button.
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

private:
    void LoadAnimation();
    void Layout();
    CRect BrowserRect() const;
    void OnDocumentComplete();
    void OnNavigateError();
    void ShowBrowser();
    void ShowLoadingViews(int show);
    bool ScriptDialogOpen() const;
    void RepaintBrowser();

    CFont m_font;
};
