#include "conversations/CInfoDlg.h"

#include "CDC.h"
#include "conversations/KnowledgeText.h"
#include "DialogTemplate.h"
#include "main/VekDeskMessages.h"

namespace {

constexpr LONG kTitleTwips = 220;
constexpr COLORREF kInfoTitleColour = 0xD6641D;

const bool registeredCInfoDlg = DialogTemplates::Register(DialogTemplate{
    CInfoDlg::IDD, 226, 248, WS_POPUP, 0, L"",
    {
        {CInfoDlg::IDC_INSERT, L"Button", {106, 6, 217, 28}, WS_VISIBLE | BS_PUSHBUTTON, L"发送到输入框"},
        {CInfoDlg::IDC_TEXT, L"RichEdit20W", {7, 39, 223, 241},
         WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, L""},
        {CInfoDlg::IDC_CLOSE, L"Button", {10, 6, 25, 21}, WS_VISIBLE | BS_PUSHBUTTON, L""},
    }});

}  // namespace

CInfoDlg::CInfoDlg(CWnd* parent) : CDialog(IDD, parent), popup_(parent) {}

void CInfoDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_INSERT, m_btnInsert);
    DDX_Control(dx, IDC_TEXT, m_editText);
    DDX_Control(dx, IDC_CLOSE, m_btnClose);
}

BOOL CInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ModifyStyleEx(0, WS_EX_LAYERED);
    SetLayeredWindowAttributes(KEY_COLOUR, 0, LWA_COLORKEY);
    const HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    m_btnInsert.SetSkin(L"butKn");
    m_btnInsert.SetCursor(hand);
    m_btnClose.SetSkin(L"butNotify");
    m_btnClose.SetToolTipText(L"关闭");
    m_btnClose.SetCursor(hand);
    CRect client;
    GetClientRect(&client);
    PlaceControls(client.Width());
    m_btnClose.MoveWindow(10, 6, 15, 15);
    return TRUE;
}

void CInfoDlg::PlaceControls(int width) {
    m_btnInsert.MoveWindow(width - 120, 6, 111, 22);
    m_editText.MoveWindow(width - 219, 39, 216, 202);
}

void CInfoDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    if (IsWindowVisible() && m_editText.GetSafeHwnd()) PlaceControls(cx);
}

BOOL CInfoDlg::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, KEY_COLOUR);
    return TRUE;
}

void CInfoDlg::SetTitle(const CString& title) {
    m_editText.SetSel(0, -1);
    m_editText.SendMessage(WM_CLEAR);
    CHARFORMAT2W format;
    m_editText.GetDefaultCharFormat(format);
    CHARFORMAT2W heading = format;
    heading.dwMask |= CFM_BOLD | CFM_SIZE | CFM_COLOR;
    heading.dwEffects = (heading.dwEffects | CFE_BOLD) & ~CFE_AUTOCOLOR;
    heading.yHeight = kTitleTwips;
    heading.crTextColor = kInfoTitleColour;
    m_editText.SetSel(-1, -1);
    m_editText.SetSelectionCharFormat(heading);
    m_editText.ReplaceSel(title + L"\n");
    m_editText.SetSel(-1, -1);
    m_editText.SetSelectionCharFormat(format);
}

void CInfoDlg::SetContent(const CString& html) {
    m_content = KnowledgeText::PlainOf(html);
    m_editText.SetText(m_content);
}

BOOL CInfoDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case IDC_INSERT:
            if (m_pHost) m_pHost->SendMessage(WM_INSERT_PHRASE, reinterpret_cast<WPARAM>(&m_content));
            HidePopup();
            return TRUE;
        case IDC_CLOSE: HidePopup(); return TRUE;
        case IDOK:
        case IDCANCEL: return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}

void CInfoDlg::HidePopup() {
    ShowWindow(SW_HIDE);
    if (popup_) popup_->ShowWindow(SW_HIDE);
}
