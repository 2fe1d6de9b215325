#include "options/CPerSetDlg.h"

#include "CInfoMgr.h"
#include "CUtility.h"
#include "MsgCodes.h"
#include "common/CTextInfo.h"
#include "common/MyDetailsReply.h"
#include "common/TemplateControls.h"
#include "options/CSetSystemDlg.h"

namespace {

constexpr wchar_t kQqPattern[] = LR"(^\d{5,11}$)";
constexpr wchar_t kMailPattern[] = LR"(^[\w-]+(\.[\w-]+)*@[\w-]+(\.[\w-]+)+$)";

using T = TemplateControls;

ControlTemplate DetailField(int id, int y) {
    return OptionsPage::Control(id, L"Edit", ES_AUTOHSCROLL, T::At(86, y, 217, 19));
}

const bool registeredCPerSetDlg = OptionsPage::RegisterTemplate(
    CPerSetDlg::IDD,
    {DetailField(CPerSetDlg::IDC_NAME, 48), DetailField(CPerSetDlg::IDC_REAL_NAME, 84),
     DetailField(CPerSetDlg::IDC_MOBILE, 120), DetailField(CPerSetDlg::IDC_TELEPHONE, 156),
     DetailField(CPerSetDlg::IDC_QQ, 192), DetailField(CPerSetDlg::IDC_MSN, 228), DetailField(CPerSetDlg::IDC_EMAIL, 264),
     OptionsPage::Control(CPerSetDlg::IDC_GREETING, L"Edit", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL,
                          T::At(86, 300, 314, 76))});

bool MatchesPattern(const CString& text, const wchar_t* pattern) {
    return CUtility::Instance()->Checkout(text.GetString(), pattern);
}

}  // namespace

CPerSetDlg::CPerSetDlg()
    : OptionsPage(IDD, L"BK_PerSet.bmp",
                  {{L"用户名：", 20, 51}, {L"真实姓名：", 20, 87}, {L"手机：", 20, 123}, {L"电话：", 20, 159},
                   {L"QQ：", 20, 195}, {L"MSN：", 20, 231}, {L"Email：", 20, 267}, {L"问候语：", 20, 303}},
                  CSetSystemDlg::PERSONAL_CLOSE_DELAY_MS) {}

BOOL CPerSetDlg::OnInitDialog() {
    OptionsPage::OnInitDialog();
    for (int at = 0; at < FIELD_COUNT; ++at) {
        m_edits[at].SubclassDlgItem(FIELDS[at], this);
        m_edits[at].SetBorderColor(EDIT_BORDER_COLOUR);
    }
    RequestInfo();
    return TRUE;
}

void CPerSetDlg::RequestInfo() {
    const strUserInfo* me = CInfoMgr::Instance()->GetMyInfo();
    if (!me) return;
    if (!me->detailsLoaded) {
        Options().SendRequest(MSG_MY_INFO, {});
        return;
    }
    const RecordText* const texts[FIELD_COUNT] = {&me->name, &me->realName, &me->mobile, &me->telephone,
                                                  &me->qq,   &me->msn,      &me->email,  &me->greeting};
    for (int at = 0; at < FIELD_COUNT; ++at) SetDlgItemText(FIELDS[at], texts[at]->c_str());
}

void CPerSetDlg::FillInfo(std::string_view payload) {
    if (MyDetailsReply::Store(payload)) RequestInfo();
}

void CPerSetDlg::SaveInfo() {
    if (const std::optional<Refusal> refusal = Check()) {
        ShowMessage(refusal->text);
        if (refusal->focus) FocusAll(refusal->focus);
        return;
    }
    Options().SendRequest(MSG_SET_MY_INFO, Payload());
}

std::optional<CPerSetDlg::Refusal> CPerSetDlg::Check() const {
    const CString name = TrimmedText(IDC_NAME);
    const CString mobile = TrimmedText(IDC_MOBILE);
    const CString telephone = TrimmedText(IDC_TELEPHONE);
    const CString qq = TrimmedText(IDC_QQ);
    const CString msn = TrimmedText(IDC_MSN);
    const CString email = TrimmedText(IDC_EMAIL);
    const struct {
        bool refused;
        CTextInfo::Key text;
        int focus;
    } checks[] = {
        {name.IsEmpty(), CTextInfo::MT0068, 0},
        {Length(mobile) > 20, CTextInfo::MT0069, IDC_MOBILE},
        {Length(telephone) > 20, CTextInfo::MT0025, IDC_TELEPHONE},
        {!qq.IsEmpty() && !MatchesPattern(qq, kQqPattern), CTextInfo::MT0028, IDC_QQ},
        {Length(msn) > 50, CTextInfo::MT0029, 0},
        {!msn.IsEmpty() && !MatchesPattern(msn, kMailPattern), CTextInfo::MT0030, IDC_MSN},
        {Length(email) > 50, CTextInfo::MT0026, 0},
        {!email.IsEmpty() && !MatchesPattern(email, kMailPattern), CTextInfo::MT0027, IDC_EMAIL},
        {Length(name) > 25, CTextInfo::MT0070, 0},
        {Length(TrimmedText(IDC_REAL_NAME)) > 15, CTextInfo::MT0071, 0},
        {Length(TrimmedText(IDC_GREETING)) > 100, CTextInfo::MT0072, 0},
    };
    for (const auto& check : checks) {
        if (check.refused) return Refusal{CTextInfo::Text(check.text), check.focus};
    }
    return std::nullopt;
}

std::string CPerSetDlg::Payload() const {
    std::wstring joined;
    for (int at = 0; at < FIELD_COUNT; ++at) {
        if (at) joined += static_cast<wchar_t>(FIELD_SEPARATOR);
        joined += TrimmedText(FIELDS[at]).GetString();
    }
    return CUtility::Instance()->WToC(joined);
}
