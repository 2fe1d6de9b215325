/*
 * Builds the SMS window from a registered template that holds the title buttons and two tab radio
 * buttons. It then creates the settings page and the send page as children, both placed in the
 * same rectangle below the tabs. ShowPage keeps the tab checks and the visible page in step, and
 * OnCommand routes tab clicks to it. OnRead takes the frames handed to the window: it fills both
 * pages from MSG_GET_SMS_INFO and reports the result of MSG_SET_SMS in a message box.
 */
#include "sms/CSmsPlatformDlg.h"

#include "CFrameReader.h"
#include "CInfoMgr.h"
#include "common/CTextInfo.h"
#include "common/ShowSkinMessageBox.h"
#include "DialogTemplate.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "sms/CSmsSendDlg.h"
#include "sms/CSmsSetDlg.h"

namespace {

constexpr int kSmsPlatformWidth = 562;
constexpr int kSmsPlatformHeight = 390;
constexpr COLORREF kTabText = 0x979594;
// Both pages sit here, 560 by 332, the size the send page's template declares.
const CRect kPagePlace(1, 53, 1 + 560, 53 + 332);

ControlTemplate SmsPlatformButton(int id, RECT place, DWORD style, const wchar_t* text = L"") {
    return ControlTemplate{id, L"Button", place, WS_VISIBLE | style, text};
}

// Registered during static initialization, so the template exists before any window of IDD is
// created.
const bool registeredCSmsPlatformDlg = DialogTemplates::Register(DialogTemplate{
    CSmsPlatformDlg::IDD, kSmsPlatformWidth, kSmsPlatformHeight, WS_POPUP | DS_CENTER, 0, L"短信平台",
    {
        SmsPlatformButton(CSmsPlatformDlg::IDC_MINIMIZE, {kSmsPlatformWidth - 60, 8, kSmsPlatformWidth - 48, 19}, BS_PUSHBUTTON),
        SmsPlatformButton(CSmsPlatformDlg::IDC_MAXIMIZE, {kSmsPlatformWidth - 40, 8, kSmsPlatformWidth - 28, 19},
                          BS_PUSHBUTTON | WS_DISABLED),
        SmsPlatformButton(ToolWindow::IDC_CLOSE, {kSmsPlatformWidth - 20, 8, kSmsPlatformWidth - 8, 19}, BS_PUSHBUTTON),
        SmsPlatformButton(CSmsPlatformDlg::IDC_SETTINGS_TAB, {17, 31, 104, 54}, BS_AUTORADIOBUTTON, L"短信设置"),
        SmsPlatformButton(CSmsPlatformDlg::IDC_SEND_TAB, {105, 31, 192, 54}, BS_AUTORADIOBUTTON, L"短信群发"),
    }});

}  // namespace

CSmsPlatformDlg::CSmsPlatformDlg() : ToolWindow(IDD, WM_OPEN_SMS) {}

CSmsPlatformDlg::~CSmsPlatformDlg() = default;

void CSmsPlatformDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_MINIMIZE, m_btnMinimize);
    DDX_Control(dx, IDC_MAXIMIZE, m_btnMaximize);
    DDX_Control(dx, IDC_SETTINGS_TAB, m_btnSettingsTab);
    DDX_Control(dx, IDC_SEND_TAB, m_btnSendTab);
}

BOOL CSmsPlatformDlg::OnInitDialog() {
    ToolWindow::OnInitDialog();
    SetWindowText(L"短信平台");
    // SWP_NOMOVE keeps the place DS_CENTER gave the window; only the size is forced.
    SetWindowPos(nullptr, 0, 0, kSmsPlatformWidth, kSmsPlatformHeight, SWP_NOMOVE | SWP_NOZORDER);
    PlaceTitleButtons(m_btnMinimize, m_btnMaximize);
    for (CDefaultButton* tab : {&m_btnSettingsTab, &m_btnSendTab}) {
        tab->SetFont(&CInfoMgr::Instance()->Font);
        tab->SetSkin(L"butTab");
        tab->SetTextColor(kTabText);
    }
    CreatePages();
    return TRUE;
}

void CSmsPlatformDlg::CreatePages() {
    // The pages are created inside OnInitDialog, so until then both pointers are null, which
    // OnRead checks.
    m_pSetDlg = std::make_unique<CSmsSetDlg>(this);
    m_pSendDlg = std::make_unique<CSmsSendDlg>(this);
    m_pSetDlg->Create(CSmsSetDlg::IDD, this);
    m_pSendDlg->Create(CSmsSendDlg::IDD, this);
    for (CDialog* page : std::initializer_list<CDialog*>{m_pSetDlg.get(), m_pSendDlg.get()})
        page->MoveWindow(kPagePlace.left, kPagePlace.top, kPagePlace.Width(), kPagePlace.Height());
    // The window opens on the settings page.
    ShowPage(true);
}

void CSmsPlatformDlg::ShowPage(bool settings) {
    // Both checks are set here because ShowPage also runs without a click, at creation.
    m_btnSettingsTab.SetCheck(settings ? BST_CHECKED : BST_UNCHECKED);
    m_btnSendTab.SetCheck(settings ? BST_UNCHECKED : BST_CHECKED);
    m_pSetDlg->ShowWindow(settings ? SW_SHOW : SW_HIDE);
    m_pSendDlg->ShowWindow(settings ? SW_HIDE : SW_SHOW);
}

BOOL CSmsPlatformDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case IDC_SETTINGS_TAB: ShowPage(true); return TRUE;
        case IDC_SEND_TAB: ShowPage(false); return TRUE;
        case IDC_MINIMIZE: ShowWindow(SW_MINIMIZE); return TRUE;
        default: return ToolWindow::OnCommand(wParam, lParam);
    }
}

bool CSmsPlatformDlg::OnRead(const char* frame, const int& length) {
    // Frames that arrive before the pages exist are declined, like unknown codes.
    if (!m_pSetDlg || !m_pSendDlg) return false;
    const CFrameReader reader(frame, length);
    switch (reader.Code()) {
        case MSG_GET_SMS_INFO:
            // MSG_GET_SMS_INFO carries the settings from payload byte 0 and the seat list from
            // SEATS_OFFSET on.
            m_pSetDlg->FillSetting(reader.BytesFrom(0));
            m_pSendDlg->FillSeats(reader.TextFrom(SEATS_OFFSET));
            return true;
        case MSG_SET_SMS: {
            // Byte 0 is 'Y' when the server saved the settings; any other byte shows the failure
            // text.
            const bool saved = reader.ByteAt(0) == 'Y';
            const CString& text = CTextInfo::Instance()->Get(saved ? CTextInfo::MT0057 : CTextInfo::MT0058);
            ShowSkinMessageBox(m_hWnd, text, L"Vekora", MB_OK | MB_ICONEXCLAMATION, 0);
            return true;
        }
        default: return false;
    }
}
