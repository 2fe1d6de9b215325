#include "common/CDataDlg.h"

#include "CBrush.h"
#include "common/PageBridge.h"
#include "CPaintDC.h"
#include "PageCaller.h"

namespace {

constexpr COLORREF kDataFrameColour = 0xB6ACA5;
constexpr COLORREF kDataBackground = RGB(255, 255, 255);

const bool registeredCDataDlg = DialogTemplates::Register(DialogTemplate{
    CDataDlg::IDD, 600, 400, WS_CHILD, 0, L"",
    {
        {CDataDlg::IDC_BROWSER, L"Static", {0, 0, 600, 400}, SS_LEFT, L""},
        PageErrorView::RefreshControl(),
        PageErrorView::TextControl(),
        {CDataDlg::IDC_LOADING_TEXT, L"Static", {0, 0, 160, 20}, SS_CENTER | WS_VISIBLE, L"正在加载页面，请稍等..."},
        {CDataDlg::IDC_LOADING_PICTURE, L"Static", {0, 0, 160, 60}, SS_BITMAP | WS_VISIBLE, L""},
    }});

}  // namespace

CDataDlg::CDataDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CDataDlg::Navigate(const CString& url) { m_browser.Navigate2(url); }

bool CDataDlg::IsPageCalling() const {
    const HWND caller = PageCaller::Current();
    return caller && caller == m_browser.GetSafeHwnd();
}

void CDataDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_REFRESH, m_refreshButton);
    DDX_Control(dx, IDC_ERROR_TEXT, m_errorLabel);
    DDX_Control(dx, IDC_LOADING_TEXT, m_loadingLabel);
    DDX_Control(dx, IDC_LOADING_PICTURE, m_loadingAnimation);
}

BOOL CDataDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ModifyStyle(0, WS_CLIPSIBLINGS);
    m_font.CreatePointFont(90, L"宋体");
    for (CWnd* label : {static_cast<CWnd*>(&m_errorLabel), static_cast<CWnd*>(&m_loadingLabel),
                        static_cast<CWnd*>(&m_refreshButton)})
        label->SetFont(&m_font);
    LoadAnimation();
    PageErrorView::Show(m_errorLabel, m_refreshButton, SW_HIDE);
    PageBridge::CreateBrowser(m_browser, IDC_BROWSER, this);
    m_browser.ShowWindow(SW_HIDE);
    SetTimer(TIMER_SCRIPT_DIALOG, 100);
    Layout();
    return TRUE;
}

void CDataDlg::LoadAnimation() {
    if (!m_loadingAnimation.Load(L"Skin\\Default\\ie_loadingGif.gif")) return;
    const CSize size = m_loadingAnimation.GetSize();
    m_loadingAnimation.MoveWindow(0, 0, size.cx, size.cy);
    m_loadingAnimation.Draw();
}

LRESULT CDataDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE:
            return 0;
        case WM_DATA_NAVIGATE:
            if (m_framed && wParam) Navigate(reinterpret_cast<LPCWSTR>(wParam));
            return 0;
        case WM_DATA_SHOW_BROWSER:
            ShowBrowser();
            return 0;
        default:
            return CDialog::WindowProc(message, wParam, lParam);
    }
}

BOOL CDataDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header || header->idFrom != static_cast<UINT_PTR>(IDC_BROWSER))
        return CDialog::OnNotify(wParam, lParam, result);
    if (header->code == HTMLN_DOCUMENTCOMPLETE) OnDocumentComplete();
    if (header->code == HTMLN_NAVIGATEERROR) OnNavigateError();
    return TRUE;
}

// The refresh button tries the page again from the loading view.
BOOL CDataDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != IDC_REFRESH || HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    m_errorShown = 0;
    PageErrorView::Show(m_errorLabel, m_refreshButton, SW_HIDE);
    ShowLoadingViews(SW_SHOW);
    m_browser.Refresh();
    return TRUE;
}

BOOL CDataDlg::PreTranslateMessage(MSG*) { return FALSE; }

void CDataDlg::OnDocumentComplete() {
    if (!m_errorShown) ShowBrowser();
}

void CDataDlg::OnNavigateError() {
    m_browser.ShowWindow(SW_HIDE);
    ShowLoadingViews(SW_HIDE);
    PageErrorView::Show(m_errorLabel, m_refreshButton, SW_SHOW);
    m_errorShown = 1;
}

void CDataDlg::ShowBrowser() {
    m_browser.ShowWindow(SW_SHOW);
    PageErrorView::Show(m_errorLabel, m_refreshButton, SW_HIDE);
    ShowLoadingViews(SW_HIDE);
}

void CDataDlg::ShowLoadingViews(int show) {
    m_loadingLabel.ShowWindow(show);
    m_loadingAnimation.ShowWindow(show);
}

void CDataDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    Layout();
}

void CDataDlg::Layout() {
    if (!m_browser.GetSafeHwnd()) return;
    const CRect browser = BrowserRect();
    m_browser.MoveWindow(&browser);
    if (m_loadingAnimation.GetSafeHwnd() && m_loadingLabel.GetSafeHwnd()) {
        PageErrorView::CentreIn(m_loadingAnimation, browser);
        CRect animation;
        m_loadingAnimation.GetWindowRect(&animation);
        ScreenToClient(&animation);
        m_loadingLabel.MoveWindow(animation.left, animation.top + 15, animation.Width(), 20);
    }
    PageErrorView::Place(m_errorLabel, m_refreshButton, browser);
}

CRect CDataDlg::BrowserRect() const {
    CRect client;
    GetClientRect(&client);
    if (m_framed) client.DeflateRect(1, 1);
    return client;
}

void CDataDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kDataBackground);
    if (!m_framed) return;
    CBrush frame(kDataFrameColour);
    dc.FrameRect(&client, &frame);
}

BOOL CDataDlg::OnEraseBkgnd(CDC*) { return TRUE; }

// A page's script dialog can leave the browser unpainted behind it: once the
// dialog has gone, the browser is hidden and shown so that it paints again.
void CDataDlg::OnTimer(UINT_PTR id) {
    if (id != TIMER_SCRIPT_DIALOG) return CDialog::OnTimer(id);
    if (ScriptDialogOpen()) {
        m_dialogSeen = 1;
    } else if (m_dialogSeen) {
        RepaintBrowser();
        m_dialogSeen = 0;
    }
}

// A browser still hidden behind the loading or error view stays hidden: a
// dialog of a page that is still loading must not reveal it early.
void CDataDlg::RepaintBrowser() {
    if (!(m_browser.GetStyle() & WS_VISIBLE)) return;
    m_browser.ShowWindow(SW_HIDE);
    m_browser.ShowWindow(SW_SHOW);
}

bool CDataDlg::ScriptDialogOpen() const {
    return m_browser.HasModalPopupOpen();
}

void CDataDlg::OnDestroy() {
    m_loadingAnimation.UnLoad();
    CDialog::OnDestroy();
}
