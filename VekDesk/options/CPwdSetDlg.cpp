#include "options/CPwdSetDlg.h"

#include "CInfoMgr.h"
#include "CMsgProc.h"
#include "CUtility.h"
#include "MsgCodes.h"
#include "common/CTextInfo.h"
#include "options/CSetSystemDlg.h"

namespace {

constexpr int kFields[] = {CPwdSetDlg::IDC_OLD, CPwdSetDlg::IDC_NEW, CPwdSetDlg::IDC_AGAIN};
// The byte between the two passwords of the request.
constexpr char kSeparator = '\0';
constexpr UINT kRefusalFlags = 0xF0;

ControlTemplate PasswordField(int id, int y) {
    return OptionsPage::Control(id, L"Edit", ES_PASSWORD | ES_AUTOHSCROLL, RECT{86, y, 86 + 217, y + 19});
}

const bool registeredCPwdSetDlg = OptionsPage::RegisterTemplate(
    CPwdSetDlg::IDD,
    {PasswordField(CPwdSetDlg::IDC_OLD, 48), PasswordField(CPwdSetDlg::IDC_NEW, 84), PasswordField(CPwdSetDlg::IDC_AGAIN, 120)});

}  // namespace

CPwdSetDlg::CPwdSetDlg()
    : OptionsPage(IDD, L"BK_PwdSet.bmp", {{L"旧密码：", 20, 51}, {L"新密码：", 20, 87}, {L"确认新密码：", 8, 123}},
                  CSetSystemDlg::CLOSE_DELAY_MS) {}

BOOL CPwdSetDlg::OnInitDialog() {
    OptionsPage::OnInitDialog();
    for (int at = 0; at < 3; ++at) {
        m_edits[at].SubclassDlgItem(kFields[at], this);
        m_edits[at].SetBorderColor(EDIT_BORDER_COLOUR);
    }
    return TRUE;
}

// Passwords are taken as typed: blanks belong to them.
void CPwdSetDlg::SavePassword() {
    const CString old = FieldText(IDC_OLD);
    const CString fresh = FieldText(IDC_NEW);
    const CString again = FieldText(IDC_AGAIN);
    if (const std::optional<CString> refusal = Refusal(old, fresh, again)) {
        ShowMessage(*refusal, kRefusalFlags);
        return;
    }
    const std::string stored = StoredForm(fresh);
    const std::string payload = StoredForm(old) + kSeparator + stored;
    if (!Options().SendRequest(MSG_SET_PWD, payload)) {
        ShowMessage(CTextInfo::Text(CTextInfo::MT0082));
        return;
    }
    waiting_.push_back(stored);
    for (int id : kFields) SetDlgItemText(id, L"");
}

std::optional<CString> CPwdSetDlg::Refusal(const CString& old, const CString& fresh, const CString& again) const {
    const CString fields[] = {old, fresh, again};
    for (const CString& field : fields) {
        if (field.IsEmpty()) return CTextInfo::Text(CTextInfo::MT0073);
    }
    for (const CString& field : fields) {
        if (field.GetLength() > MAX_LENGTH) return CTextInfo::Text(CTextInfo::MT0074);
    }
    if (fresh != again) return CTextInfo::Text(CTextInfo::MT0075);
    // The request separates the two passwords with a zero byte.
    for (const CString& field : fields) {
        if (field.Find(kSeparator) >= 0) return CString(L"密码输入非法！");
    }
    return std::nullopt;
}

std::string CPwdSetDlg::StoredForm(const CString& password) {
    std::string stored = CUtility::Instance()->WToC(password.GetString());
    CUtility::Instance()->EncryptString(stored.data());
    return stored;
}

void CPwdSetDlg::OnChangeAnswered(bool accepted) {
    if (waiting_.empty()) return;
    const std::string stored = waiting_.front();
    waiting_.pop_front();
    if (!accepted) return;
    CInfoMgr& store = *CInfoMgr::Instance();
    const strLogonInfo* logon = store.GetLogonInfo();
    if (!logon) return;
    store.SetLogonInfo(logon->userId, stored.c_str(), logon->remember);
    CMsgProc::Instance()->SetLinkPassword(stored.c_str());
}
