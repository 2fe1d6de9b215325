/*
 * Loads and saves the general settings page. The autostart check reflects the real autostart entry
 * named RUN_VALUE, the auto-login check comes from VekClient.ini [User] AutoLogin, and the title
 * field comes from info.ini [Info] Title. Saving writes all three back, hands the title to
 * CInfoMgr and tells the options window that the title changed, then shows one message for the
 * whole save.
 */
#include "options/CSelectLoginDLg.h"

#include "Autostart.h"
#include "CInfoMgr.h"
#include "CUtility.h"
#include "common/CTextInfo.h"
#include "main/VekDeskMessages.h"
#include "options/CSetSystemDlg.h"

namespace {

constexpr char kClientIni[] = "VekClient.ini";
constexpr int kTitleBufferSize = 1024;
// The host program in the program folder.
constexpr char kHostProgram[] = "VekClient";

const bool registeredCSelectLoginDLg = OptionsPage::RegisterTemplate(
    CSelectLoginDLg::IDD,
    {OptionsPage::Control(CSelectLoginDLg::IDC_START_WITH_SYSTEM, L"Button", BS_AUTOCHECKBOX, RECT{15, 57, 28, 70}),
     OptionsPage::Control(CSelectLoginDLg::IDC_AUTO_LOGIN, L"Button", BS_AUTOCHECKBOX, RECT{15, 81, 28, 94}),
     OptionsPage::Control(CSelectLoginDLg::IDC_TITLE, L"Edit", ES_AUTOHSCROLL, RECT{15, 151, 315, 171})});

}  // namespace

CSelectLoginDLg::CSelectLoginDLg()
    : OptionsPage(IDD, L"BK_SelLogin.bmp",
                  {{L"登录", 15, 33}, {L"开机时自动启动", 33, 57}, {L"自动登录", 33, 81}, {L"窗口标题", 15, 127}},
                  CSetSystemDlg::CLOSE_DELAY_MS) {}

BOOL CSelectLoginDLg::OnInitDialog() {
    OptionsPage::OnInitDialog();
    const int checks[] = {IDC_START_WITH_SYSTEM, IDC_AUTO_LOGIN};
    for (int at = 0; at < 2; ++at) {
        m_checks[at].SubclassDlgItem(checks[at], this);
        m_checks[at].SetSkin(L"check");
    }
    m_editTitle.SubclassDlgItem(IDC_TITLE, this);
    m_editTitle.SetBorderColor(EDIT_BORDER_COLOUR);
    LoadOptions();
    return TRUE;
}

void CSelectLoginDLg::LoadOptions() {
    CUtility& utility = *CUtility::Instance();
    // Only a stored 1 ticks auto-login; LoadOptions never clears the box.
    if (utility.ReadIniInt("User", "AutoLogin", kClientIni) == 1) Check(IDC_AUTO_LOGIN, true);
    // The autostart box shows whether the entry exists now, not what was last saved.
    Check(IDC_START_WITH_SYSTEM, sys::Autostart::IsEnabled(RUN_VALUE));
    char title[kTitleBufferSize] = {};
    // size goes in as the buffer's capacity, and its value after the call is the length used to
    // build the string.
    int size = kTitleBufferSize;
    utility.ReadIniString("Info", "Title", title, size, InfoFileName().c_str());
    SetDlgItemText(IDC_TITLE, utility.CToW(std::string_view(title, static_cast<std::size_t>(size))).c_str());
}

// Every setting is tried; the outcome says whether all of them were kept.
void CSelectLoginDLg::SaveOptions() {
    bool saved = IsChecked(IDC_START_WITH_SYSTEM) ? SetRunValue() : DeleteRunValue();
    CUtility& utility = *CUtility::Instance();
    // saved sits on the right of &&, so each write is still attempted after an earlier one has
    // failed; any single failure switches the message to MT0082.
    saved = utility.WriteIniInt("User", "AutoLogin", IsChecked(IDC_AUTO_LOGIN) ? 1 : 0, kClientIni) && saved;
    const CString title = TrimmedText(IDC_TITLE);
    // The store takes the title even when the ini write below fails.
    CInfoMgr::Instance()->SetTitle(title.GetString());
    saved = utility.WriteIniString("Info", "Title", utility.WToC(title.GetString()).c_str(), InfoFileName().c_str()) &&
            saved;
    // The options window passes this on to the rest of the program as a window message.
    Options().SendMessage(WM_TITLE_CHANGED);
    ShowMessage(CTextInfo::Instance()->Get(saved ? CTextInfo::MT0098 : CTextInfo::MT0082));
}

bool CSelectLoginDLg::SetRunValue() {
    return sys::Autostart::Enable(RUN_VALUE, {CUtility::Instance()->GetFullPath() + kHostProgram});
}

// Deleting an entry that is not there fails as the Run value's delete would;
// it is only logged, since the setting is then as asked.
bool CSelectLoginDLg::DeleteRunValue() {
    if (sys::Autostart::Disable(RUN_VALUE)) return true;
    CUtility::Instance()->WriteToLog(L"清除自动启动项键值失败");
    return !sys::Autostart::IsEnabled(RUN_VALUE);
}
