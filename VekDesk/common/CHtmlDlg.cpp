#include "common/CHtmlDlg.h"

#include "common/CaptionHitTest.h"
#include "common/DialogButtons.h"
#include "common/PageBridge.h"
#include "CPaintDC.h"

namespace {

constexpr UINT kHtmlCloseDelayMs = 20;
constexpr COLORREF kCaptionLine = 0xF2EDEA;

const bool registeredCHtmlDlg = DialogTemplates::Register(DialogTemplate{
    CHtmlDlg::IDD, 400, 300, WS_POPUP, 0, L"",
    {
        {CHtmlDlg::IDC_BROWSER, L"Static", {2, 22, 398, 297}, SS_LEFT, L""},
        {CHtmlDlg::IDC_MINIMIZE, L"Button", {340, 8, 352, 19}, BS_PUSHBUTTON | WS_VISIBLE, L""},
        {CHtmlDlg::IDC_MAXIMIZE, L"Button", {360, 8, 372, 19}, BS_PUSHBUTTON | WS_VISIBLE | WS_DISABLED, L""},
        {CHtmlDlg::IDC_CLOSE, L"Button", {380, 8, 392, 19}, BS_PUSHBUTTON | WS_VISIBLE, L""},
        PageErrorView::TextControl(),
        PageErrorView::RefreshControl(),
    }});

}  // namespace

CHtmlDlg::CHtmlDlg(CWnd* parent) : CDialog(IDD, parent) {}

CHtmlDlg* CHtmlDlg::Open(CWnd* owner, CSize size, const CString& caption, const CString& address, CWnd* parent) {
    if (address.IsEmpty()) return nullptr;
    auto* popup = new CHtmlDlg(parent);
    popup->SetWindowInfo(size.cx, size.cy, caption);
    popup->m_pOwner = owner;
    if (!popup->Create(IDD, nullptr)) {
        delete popup;
        return nullptr;
    }
    popup->Navigate(address);
    popup->ShowWindow(SW_SHOW);
    return popup;
}

void CHtmlDlg::SetWindowInfo(int width, int height, const CString& caption) {
    m_width = width;
    m_height = height;
    m_caption = caption;
}

void CHtmlDlg::Navigate(const CString& url) { m_browser.Navigate2(url); }

void CHtmlDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_MINIMIZE, m_minimizeButton);
    DDX_Control(dx, IDC_MAXIMIZE, m_maximizeButton);
    DDX_Control(dx, IDC_CLOSE, m_closeButton);
    DDX_Control(dx, IDC_ERROR_TEXT, m_errorLabel);
    DDX_Control(dx, IDC_REFRESH, m_refreshButton);
}

BOOL CHtmlDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_caption);
    SetWindowPos(nullptr, 0, 0, m_width, m_height, SWP_NOMOVE | SWP_NOZORDER);
    PageBridge::CreateBrowser(m_browser, IDC_BROWSER, this);
    const CRect browser = BrowserRect();
    m_browser.MoveWindow(&browser);
    CRect client;
    GetClientRect(&client);
    DialogButtons::LayCaptionButtons(client.Width(), m_minimizeButton, m_maximizeButton, m_closeButton);
    m_font.CreatePointFont(90, L"宋体");
    m_errorLabel.SetFont(&m_font);
    m_refreshButton.SetFont(&m_font);
    PageErrorView::Show(m_errorLabel, m_refreshButton, SW_HIDE);
    m_painter.SetFrameBitmap(L"Skin\\Default\\BK_Window.bmp");
    return TRUE;
}

LRESULT CHtmlDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        StartClosing();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

CRect CHtmlDlg::BrowserRect() const { return CRect(2, 22, m_width - 2, m_height - 3); }

BOOL CHtmlDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
        case IDC_CLOSE:
            StartClosing();
            return TRUE;
        case IDC_REFRESH:
            LoadPageAgain();
            return TRUE;
        case IDC_MINIMIZE:
            ShowWindow(SW_MINIMIZE);
            return TRUE;
        default:
            return CDialog::OnCommand(wParam, lParam);
    }
}

BOOL CHtmlDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header || header->idFrom != static_cast<UINT_PTR>(IDC_BROWSER) || header->code != HTMLN_NAVIGATEERROR)
        return CDialog::OnNotify(wParam, lParam, result);
    ShowPageError();
    return TRUE;
}

// A page that could not be loaded leaves the pop-up open with the error
// text in the page's place.
void CHtmlDlg::ShowPageError() {
    m_browser.ShowWindow(SW_HIDE);
    PageErrorView::Place(m_errorLabel, m_refreshButton, BrowserRect());
    PageErrorView::Show(m_errorLabel, m_refreshButton, SW_SHOW);
}

void CHtmlDlg::LoadPageAgain() {
    PageErrorView::Show(m_errorLabel, m_refreshButton, SW_HIDE);
    m_browser.ShowWindow(SW_SHOW);
    m_browser.Refresh();
}

BOOL CHtmlDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) return FALSE;
    return CDialog::PreTranslateMessage(msg);
}

void CHtmlDlg::StartClosing() { SetTimer(TIMER_CLOSE, kHtmlCloseDelayMs); }

void CHtmlDlg::OnTimer(UINT_PTR id) {
    if (id != TIMER_CLOSE && id != TIMER_OWNER_CLOSE) return CDialog::OnTimer(id);
    KillTimer(id);
    // Destroying the window stops the other timer too, so the owner hears once.
    const HWND self = m_hWnd;
    if (m_pOwner) m_pOwner->SendMessage(WM_POPUP_CLOSED, 0, 0);
    if (::IsWindow(self)) DestroyWindow();
}

void CHtmlDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    m_painter.DrawWindowBitmap(&dc, client);
    m_painter.DrawTitleText(&dc, this);
    dc.FillSolidRect(1, 25, client.Width() - 2, 1, kCaptionLine);
}

BOOL CHtmlDlg::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CHtmlDlg::OnNcHitTest(CPoint point) {
    return CaptionHitTest::IsInCaption(*this, point) ? HTCAPTION : CDialog::OnNcHitTest(point);
}

void CHtmlDlg::PostNcDestroy() { delete this; }
