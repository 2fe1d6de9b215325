#include "CLoadingDlg.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "CData.h"
#include "CPaintDC.h"
#include "CUtility.h"
#include "GateWindowShape.h"
#include "Utf8.h"

namespace {

constexpr int WIDTH = 327;
constexpr int HEIGHT = 358;
constexpr COLORREF GROUND = 0x00E7E5E4;
constexpr int RECEIVE_BUFFER = 8192;
constexpr int REPLY_AT = 5;
constexpr UINT POLL_MS = 200;

const bool loadingDlgRegistered = DialogTemplates::Register(DialogTemplate{
    CLoadingDlg::IDD, WIDTH, HEIGHT, WS_POPUP | DS_CENTER, 0, L"Vek登录中...",
    {
        {CLoadingDlg::IDC_MIN_BUTTON, L"Button", {270, 5, 287, 18}, BS_PUSHBUTTON, L""},
        {CLoadingDlg::IDC_CLOSE_BUTTON, L"Button", {304, 5, 321, 18}, BS_PUSHBUTTON, L""},
        {CLoadingDlg::IDC_CANCEL_BUTTON, L"Button", {328, 359, 412, 385}, BS_PUSHBUTTON, L"取 消"},
        {CLoadingDlg::IDC_ANIMATION, L"Static", {10, 80, 316, 306}, SS_CENTER, L""},
    }});

// The number the leading digits at `from` make; 0 when there are none.
std::uint32_t LeadingDigits(const char* from, const char* end) {
    std::uint32_t number = 0;
    for (; from < end && *from >= '0' && *from <= '9'; ++from) number = number * 10 + static_cast<std::uint32_t>(*from - '0');
    return number;
}

}  // namespace

CLoadingDlg::CLoadingDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CLoadingDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_MIN_BUTTON, m_minButton);
    DDX_Control(dx, IDC_CLOSE_BUTTON, m_closeButton);
    DDX_Control(dx, IDC_CANCEL_BUTTON, m_cancelButton);
}

BOOL CLoadingDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowPos(nullptr, 0, 0, WIDTH, HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowText(L"Vek登录中...");
    StartAnimation();
    m_background.LoadFromFile(L"Skin\\Default\\login.bmp");
    GateWindowShape::RoundCorners(*this);
    PlaceButtons();
    SetTimer(TIMER_LOOK_RECV, POLL_MS);
    return TRUE;
}

// The animation page, in a browser in place of the static.
void CLoadingDlg::StartAnimation() {
    if (!m_animation.CreateFromStatic(IDC_ANIMATION, this)) return;
    m_animation.MoveWindow(10, 80, 306, 226);
    const std::string page = CUtility::Instance()->GetFullPath("Skin\\Default\\swf.html");
    m_animation.Navigate2(CString(sys::Utf8::ToWide(page)));
}

void CLoadingDlg::PlaceButtons() {
    m_minButton.SetToolTipText(L"最小化");
    m_closeButton.SetToolTipText(L"关闭");
    m_cancelButton.SetSkin(L"but_login", 0, 0);
    const HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    for (CDefaultButton* button : {&m_minButton, &m_closeButton, &m_cancelButton}) button->SetCursor(hand);
}

BOOL CLoadingDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
            case IDC_CLOSE_BUTTON: OnBnClickedCloseButton(); return TRUE;
            case IDC_MIN_BUTTON: OnBnClickedMinButton(); return TRUE;
            case IDC_CANCEL_BUTTON: OnCancel(); return TRUE;
            default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CLoadingDlg::OnPaint() {
    CPaintDC dc(this);
    const CRect picture(0, 0, WIDTH, HEIGHT);
    dc.DrawBitmap(m_background, picture, picture);
    dc.FillSolidRect(2, 31, 323, 325, GROUND);
}

LRESULT CLoadingDlg::OnNcHitTest(CPoint point) {
    return GateWindowShape::IsInCaption(*this, point) ? HTCAPTION : CDialog::OnNcHitTest(point);
}

// The point is taken in the coordinates of the window the move is aimed at,
// the dialog or one of its controls. A move there sends the pointer to the
// dialog's top-left corner.
BOOL CLoadingDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_MOUSEMOVE && InMiddleBand(CPoint(msg->lParam))) {
        CRect window;
        GetWindowRect(&window);
        SetCursorPos(window.left, window.top);
    }
    return CDialog::PreTranslateMessage(msg);
}

bool CLoadingDlg::InMiddleBand(CPoint point) const {
    CRect client;
    GetClientRect(&client);
    const int band = GateWindowShape::CAPTION_HEIGHT;
    return CRect(0, band, client.Width(), client.Height() - band).PtInRect(point) != FALSE;
}

// The first frame the link reports is the logon's answer. A large company's
// reply is far longer than the buffer; the buffer grows to it.
void CLoadingDlg::OnTimer(UINT_PTR) {
    const int pending = m_pData->PendingLength();
    if (pending <= 0) return;
    std::vector<char> frame(static_cast<std::size_t>(std::max(RECEIVE_BUFFER, pending + 1)), 0);
    const int length = m_pData->LookRecv(frame.data(), static_cast<int>(frame.size()));
    if (length <= 0) return;
    KillTimer(TIMER_LOOK_RECV);
    EndWithReply(frame.data(), length);
}

// 'Y' first is an acceptance; otherwise the number after it is the reason.
void CLoadingDlg::EndWithReply(const char* frame, int length) {
    if (frame[REPLY_AT] == 'Y') {
        EndDialog(IDYES);
        return;
    }
    m_pData->SetLastError3(LeadingDigits(frame + REPLY_AT + 1, frame + length));
    EndDialog(IDNO);
}

void CLoadingDlg::OnBnClickedCloseButton() { EndDialog(CLOSED_BY_OPERATOR); }

void CLoadingDlg::OnBnClickedMinButton() { ShowWindow(SW_MINIMIZE); }
