/*
 * Fills and saves the SMS settings page. FillSetting loads the alert switch and the bound number
 * from a MSG_GET_SMS_INFO payload. The save button runs OnOK, which checks the operator's right,
 * the number's length and its prefix, then sends MSG_SET_SMS through the window's link. A refused
 * number brings a warning and leaves the edit focused with its text selected. ShowControls hides
 * only the check box and the edit while the information panel is open.
 */
#include "sms/CSmsSetDlg.h"

#include "CInfoMgr.h"
#include "CMsg.h"
#include "common/CTextInfo.h"
#include "CUtility.h"
#include "DialogTemplate.h"
#include "MsgCodes.h"
#include "common/SkinColours.h"
#include "sms/SmsNumbers.h"
#include "sms/SmsRights.h"

namespace {

// Offsets into the MSG_GET_SMS_INFO payload: the alert byte at 4, then a number field of up to 15
// bytes from 5.
constexpr std::size_t kAlertsAt = 4;
constexpr std::size_t kNumberAt = 5;
constexpr std::size_t kNumberField = 15;
constexpr COLORREF kNumberBorder = 0x444444;

const bool registeredCSmsSetDlg = DialogTemplates::Register(DialogTemplate{
    CSmsSetDlg::IDD, 560, 332, WS_CHILD, 0, L"",
    {
        {CSmsSetDlg::IDC_ALERTS, L"Button", {26, 53, 39, 66}, WS_VISIBLE | BS_AUTOCHECKBOX, L""},
        {CSmsSetDlg::IDC_NUMBER, L"Edit", {115, 81, 223, 98}, WS_VISIBLE | ES_AUTOHSCROLL, L""},
        {CSmsSetDlg::IDC_SAVE, L"Button", {402, 306, 473, 332}, WS_VISIBLE | BS_PUSHBUTTON, L"确定"},
        {SmsPage::IDC_CLOSE, L"Button", {477, 306, 548, 332}, WS_VISIBLE | BS_PUSHBUTTON, L"关闭"},
    }});

}  // namespace

CSmsSetDlg::CSmsSetDlg(CWnd* parent)
    : SmsPage(IDD, parent, L"Skin\\Default\\BK_SmsSet.bmp", CSmsInfoDlg::SETTINGS, CRect(26, 113, 86, 124)) {}

void CSmsSetDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_ALERTS, m_chkAlerts);
    DDX_Control(dx, IDC_NUMBER, m_editNumber);
    DDX_Control(dx, IDC_SAVE, m_btnSave);
    DDX_Control(dx, IDC_CLOSE, m_btnClose);
}

BOOL CSmsSetDlg::OnInitDialog() {
    SmsPage::OnInitDialog();
    for (CWnd* child : GetChildren()) child->SetFont(&CInfoMgr::Instance()->Font);
    m_chkAlerts.SetSkin(L"check");
    m_editNumber.SetBorderColor(kNumberBorder);
    for (CDefaultButton* button : {&m_btnSave, &m_btnClose}) {
        button->SetSkin(L"butDefault");
        button->SetTextColor(kButtonTextColour);
    }
    return TRUE;
}

BOOL CSmsSetDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != IDC_SAVE) return SmsPage::OnCommand(wParam, lParam);
    OnOK();
    return TRUE;
}

void CSmsSetDlg::FillSetting(std::string_view payload) {
    // Only '1' or '3' at byte 4 ticks the box; a shorter payload or any other byte leaves the box
    // as it was.
    if (payload.size() > kAlertsAt && (payload[kAlertsAt] == '1' || payload[kAlertsAt] == '3'))
        m_chkAlerts.SetCheck(BST_CHECKED);
    // substr clamps to the payload's end, so a 12-byte payload yields a 7-byte field, and the
    // field is then cut at its first NUL; a payload of 5 bytes or fewer shows an empty number.
    std::string_view number = payload.size() > kNumberAt ? payload.substr(kNumberAt, kNumberField) : std::string_view();
    number = number.substr(0, number.find('\0'));
    m_editNumber.SetWindowText(CUtility::Instance()->CToW(number).c_str());
}

void CSmsSetDlg::ShowControls(BOOL show) {
    for (CWnd* control : std::initializer_list<CWnd*>{&m_chkAlerts, &m_editNumber})
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CSmsSetDlg::OnOK() {
    const CTextInfo& texts = *CTextInfo::Instance();
    if (!SmsRights::Granted()) return Tell(texts.Get(CTextInfo::MT0061));
    CString typed;
    m_editNumber.GetWindowText(typed);
    const std::wstring number = Trimmed(typed);
    const bool alerts = m_chkAlerts.GetCheck() == BST_CHECKED;
    // With alerts on, a number is required: alerts ticked with an empty box fails here, since 0 is
    // not 11. Alerts off with an empty box passes both checks and clears the bound number.
    if ((alerts || !number.empty()) && number.size() != SmsNumbers::LENGTH) return RefuseNumber(texts.Get(CTextInfo::MT0063));
    if (!number.empty() && !SmsNumbers::HasPrefixFor(SmsNumbers::Use::Own, number))
        return RefuseNumber(texts.Get(CTextInfo::MT0064));
    // The payload is '1' or '0' followed by the 8-bit number; for example, alerts on with
    // 13812345678 gives the 12 bytes "113812345678".
    std::string payload(1, alerts ? '1' : '0');
    payload += CUtility::Instance()->WToC(number);
    // Nothing is sent when the parent is not a CMsg.
    if (CMsg* link = Link()) link->Send(MSG_SET_SMS, payload.data(), static_cast<short>(payload.size()));
}

void CSmsSetDlg::RefuseNumber(const CString& text) {
    Warn(text);
    m_editNumber.SetFocus();
    m_editNumber.SetSel(0, -1);
}
