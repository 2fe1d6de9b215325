#include "options/CReplyDlg.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>

#include "CInfoMgr.h"
#include "CUtility.h"
#include "MsgCodes.h"
#include "common/CTextInfo.h"
#include "common/PayloadText.h"
#include "common/TemplateControls.h"
#include "options/CSetSystemDlg.h"

namespace {

constexpr COLORREF kReplyBorderColour = 0xADA8A5;
// The texts a switched-off auto-reply carries to the server.
constexpr wchar_t kOffText[] = L"hello";

using T = TemplateControls;

ControlTemplate Edit(int id, DWORD style, RECT place) { return OptionsPage::Control(id, L"Edit", style, place); }

ControlTemplate Choice(int id, int y, DWORD group) {
    return OptionsPage::Control(id, L"Button", BS_AUTORADIOBUTTON | group, T::At(15, y, 13, 13));
}

const bool registeredCReplyDlg = OptionsPage::RegisterTemplate(
    CReplyDlg::IDD,
    {Choice(CReplyDlg::IDC_USE_1, 82, WS_GROUP), Choice(CReplyDlg::IDC_USE_2, 111, 0),
     Choice(CReplyDlg::IDC_USE_3, 140, 0),
     Edit(CReplyDlg::IDC_QUICK_1, ES_AUTOHSCROLL | WS_GROUP, T::At(34, 77, 384, 22)),
     Edit(CReplyDlg::IDC_QUICK_2, ES_AUTOHSCROLL, T::At(34, 106, 384, 22)),
     Edit(CReplyDlg::IDC_QUICK_3, ES_AUTOHSCROLL, T::At(34, 135, 384, 22)),
     OptionsPage::Control(CReplyDlg::IDC_ENABLED, L"Button", BS_AUTOCHECKBOX, T::At(29, 172, 13, 13)),
     Edit(CReplyDlg::IDC_DELAY_1, ES_NUMBER | ES_AUTOHSCROLL, T::At(105, 195, 32, 18)),
     Edit(CReplyDlg::IDC_TEXT_1, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, T::At(27, 220, 380, 54)),
     Edit(CReplyDlg::IDC_DELAY_2, ES_NUMBER | ES_AUTOHSCROLL, T::At(105, 282, 32, 18)),
     Edit(CReplyDlg::IDC_TEXT_2, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, T::At(27, 307, 380, 54))});

constexpr int kEdits[] = {CReplyDlg::IDC_QUICK_1, CReplyDlg::IDC_QUICK_2, CReplyDlg::IDC_QUICK_3,
                          CReplyDlg::IDC_DELAY_1, CReplyDlg::IDC_DELAY_2, CReplyDlg::IDC_TEXT_1,
                          CReplyDlg::IDC_TEXT_2};

// The field as a decimal number; an empty or non-numeric field gives 0.
int Number(const CString& text) { return PayloadText::Decimal(CUtility::Instance()->WToC(text.GetString())); }

}  // namespace

CReplyDlg::CReplyDlg()
    : OptionsPage(IDD, L"BK_Reply.bmp",
                  {{L"快捷回复（离开或忙碌时自动发送选中的一条）", 15, 55},
                   {L"自动回复", 47, 172},
                   {L"客服", 27, 198},
                   {L"秒内未回复访客时发送：", 142, 198},
                   {L"访客", 27, 285},
                   {L"秒内未再说话时发送：", 142, 285}},
                  CSetSystemDlg::CLOSE_DELAY_MS) {}

BOOL CReplyDlg::OnInitDialog() {
    OptionsPage::OnInitDialog();
    for (std::size_t at = 0; at < std::size(kEdits); ++at) {
        m_edits[at].SubclassDlgItem(kEdits[at], this);
        m_edits[at].SetBorderColor(kReplyBorderColour);
    }
    for (int at = 0; at < QUICK_COUNT; ++at) {
        m_choices[at].SubclassDlgItem(QUICK_CHOICES[at], this);
        m_choices[at].SetSkin(L"butRadio");
    }
    m_enabled.SubclassDlgItem(IDC_ENABLED, this);
    m_enabled.SetSkin(L"check");
    LoadReply();
    return TRUE;
}

void CReplyDlg::LoadReply() {
    const CInfoMgr& store = *CInfoMgr::Instance();
    if (store.QuickReplyIndex >= 0 && store.QuickReplyIndex < QUICK_COUNT) Check(QUICK_CHOICES[store.QuickReplyIndex], true);
    for (int at = 0; at < QUICK_COUNT; ++at) SetDlgItemText(QUICK_FIELDS[at], store.QuickReply[at].c_str());
    const strAutoreply& autoReply = store.GetAutoReply();
    Check(IDC_ENABLED, autoReply.enabled != 0);
    if (autoReply.enabled != 1) {
        SetDlgItemText(IDC_TEXT_1, L"");
        SetDlgItemText(IDC_TEXT_2, L"");
        EnableAutoReplyFields(false);
        return;
    }
    EnableAutoReplyFields(true);
    SetDlgItemText(IDC_DELAY_1, std::to_wstring(autoReply.delay1).c_str());
    SetDlgItemText(IDC_TEXT_1, autoReply.text1.c_str());
    SetDlgItemText(IDC_DELAY_2, std::to_wstring(autoReply.delay2).c_str());
    SetDlgItemText(IDC_TEXT_2, autoReply.text2.c_str());
}

bool CReplyDlg::OnPageCommand(int id) {
    if (id != IDC_ENABLED) return false;
    EnableAutoReplyFields(IsChecked(IDC_ENABLED));
    return true;
}

void CReplyDlg::EnableAutoReplyFields(bool enabled) {
    for (int id : {IDC_DELAY_1, IDC_DELAY_2, IDC_TEXT_1, IDC_TEXT_2}) Enable(id, enabled);
}

void CReplyDlg::SaveReply() {
    if (!SaveQuickReplies()) {
        ShowMessage(CTextInfo::Text(CTextInfo::MT0058));
        return;
    }
    if (RefuseAutoReplies()) return;
    const bool enabled = IsChecked(IDC_ENABLED);
    const CString text1 = enabled ? FieldText(IDC_TEXT_1) : CString(kOffText);
    const CString text2 = enabled ? FieldText(IDC_TEXT_2) : CString(kOffText);
    const int delay1 = Number(FieldText(IDC_DELAY_1));
    const int delay2 = Number(FieldText(IDC_DELAY_2));
    // The store holds what the server is told.
    CInfoMgr::Instance()->SetAutoReply(enabled ? 1 : 0, delay1, text1.GetString(), delay2, text2.GetString());
    const std::string payload = CUtility::Instance()->WToC(Payload(enabled ? 1 : 0, delay1, text1, delay2, text2));
    if (!Options().SendRequest(MSG_SET_AUTO_REPLY, payload)) ShowMessage(CTextInfo::Text(CTextInfo::MT0058));
}

// The store takes the quick replies only once info.ini has every one of them.
bool CReplyDlg::SaveQuickReplies() {
    int index = 0;
    for (int at = QUICK_COUNT - 1; at >= 0; --at) {
        if (IsChecked(QUICK_CHOICES[at])) index = at;
    }
    CUtility& utility = *CUtility::Instance();
    const std::string file = InfoFileName();
    bool written = utility.WriteIniInt("Reply", "Index", index, file.c_str());
    const char* const keys[QUICK_COUNT] = {"Rp1", "Rp2", "Rp3"};
    std::wstring texts[QUICK_COUNT];
    for (int at = 0; at < QUICK_COUNT; ++at) {
        texts[at] = FieldText(QUICK_FIELDS[at]).GetString();
        written = utility.WriteIniString("Reply", keys[at], utility.WToC(texts[at]).c_str(), file.c_str()) && written;
    }
    if (!written) return false;
    CInfoMgr& store = *CInfoMgr::Instance();
    store.QuickReplyIndex = index;
    std::copy(std::begin(texts), std::end(texts), store.QuickReply);
    return true;
}

bool CReplyDlg::RefuseAutoReplies() {
    const bool enabled = IsChecked(IDC_ENABLED);
    const CString delays[] = {FieldText(IDC_DELAY_1), FieldText(IDC_DELAY_2)};
    const CString texts[] = {FieldText(IDC_TEXT_1), FieldText(IDC_TEXT_2)};
    const auto outOfRange = [](const CString& delay) {
        const int seconds = Number(delay);
        return seconds < MIN_DELAY || seconds > MAX_DELAY;
    };
    const struct {
        bool refused;
        const wchar_t* text;
    } checks[] = {
        {enabled && (delays[0].IsEmpty() || delays[1].IsEmpty()), L"请输入自动回复的时间!"},
        {enabled && (outOfRange(delays[0]) || outOfRange(delays[1])), L"请输入10到300之间的秒数字"},
        {enabled && (texts[0].IsEmpty() || texts[1].IsEmpty()), L"请输入自动回复的内容!"},
    };
    for (const auto& check : checks) {
        if (check.refused) {
            ShowMessage(check.text);
            return true;
        }
    }
    const int textFields[] = {IDC_TEXT_1, IDC_TEXT_2};
    for (int at = 0; at < 2; ++at) {
        if (enabled && Length(texts[at]) >= TEXT_LIMIT) {
            ShowMessage(L"输入内容过长！");
            FocusAll(textFields[at]);
            return true;
        }
    }
    return false;
}

std::wstring CReplyDlg::Payload(int enabled, int delay1, const CString& text1, int delay2, const CString& text2) {
    const std::wstring separator(1, static_cast<wchar_t>(FIELD_SEPARATOR));
    return std::to_wstring(enabled) + separator + std::to_wstring(delay1) + separator + text1.GetString() + separator +
           std::to_wstring(delay2) + separator + text2.GetString();
}
