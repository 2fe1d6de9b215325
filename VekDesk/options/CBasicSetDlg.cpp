#include "options/CBasicSetDlg.h"

#include <cstdint>

#include "CInfoMgr.h"
#include "CUtility.h"
#include "MsgCodes.h"
#include "SystemMessageBox.h"
#include "common/CTextInfo.h"
#include "common/PayloadText.h"
#include "common/TemplateControls.h"
#include "options/CSetSystemDlg.h"

namespace {

// The capture key when the hot key is switched off.
constexpr wchar_t kDefaultHotKey[] = L"Ctrl + Alt + B";

using T = TemplateControls;

ControlTemplate CheckOrRadio(int id, DWORD style, int x, int y) {
    return OptionsPage::Control(id, L"Button", style, T::At(x, y, 13, 13));
}

const bool registeredCBasicSetDlg = OptionsPage::RegisterTemplate(
    CBasicSetDlg::IDD,
    {CheckOrRadio(CBasicSetDlg::IDC_IDLE_SWITCH, BS_AUTOCHECKBOX, 29, 53),
     OptionsPage::Control(CBasicSetDlg::IDC_IDLE_MINUTES, L"Edit", ES_AUTOHSCROLL, T::At(116, 76, 31, 18)),
     OptionsPage::Control(CBasicSetDlg::IDC_IDLE_STATE, L"ComboBox", CBS_DROPDOWNLIST, T::At(231, 76, 52, 18)),
     CheckOrRadio(CBasicSetDlg::IDC_TYPING_PREVIEW, BS_AUTOCHECKBOX, 29, 144),
     CheckOrRadio(CBasicSetDlg::IDC_SOUND, BS_AUTOCHECKBOX, 29, 171),
     CheckOrRadio(CBasicSetDlg::IDC_ALL_SOUNDS, BS_AUTOCHECKBOX, 152, 171),
     CheckOrRadio(CBasicSetDlg::IDC_HOT_KEY_OFF, BS_AUTORADIOBUTTON | WS_GROUP, 29, 235),
     CheckOrRadio(CBasicSetDlg::IDC_HOT_KEY_ON, BS_AUTORADIOBUTTON, 29, 262),
     OptionsPage::Control(CBasicSetDlg::IDC_HOT_KEY, L"Edit", ES_AUTOHSCROLL | WS_GROUP, T::At(113, 257, 124, 22)),
     CheckOrRadio(CBasicSetDlg::IDC_CLOSE_HIDES, BS_AUTORADIOBUTTON | WS_GROUP, 29, 326),
     CheckOrRadio(CBasicSetDlg::IDC_CLOSE_QUITS, BS_AUTORADIOBUTTON, 29, 353)});

int ReadInt(const char* section, const char* key) {
    return CUtility::Instance()->ReadIniInt(section, key, OptionsPage::InfoFileName().c_str());
}

bool WriteInt(const char* section, const char* key, int value) {
    return CUtility::Instance()->WriteIniInt(section, key, value, OptionsPage::InfoFileName().c_str());
}

}  // namespace

CBasicSetDlg::CBasicSetDlg()
    : OptionsPage(IDD, L"BK_BasicSet.bmp",
                  {{L"自动切换状态", 47, 53},
                   {L"无操作", 75, 79},
                   {L"分钟后切换为", 152, 79},
                   {L"显示访客正在输入的内容", 47, 144},
                   {L"声音提示", 47, 171},
                   {L"所有消息都提示", 170, 171},
                   {L"截屏热键", 29, 212},
                   {L"不使用热键", 47, 235},
                   {L"使用热键", 47, 262},
                   {L"关闭主面板时", 29, 303},
                   {L"隐藏到任务栏，不退出程序", 47, 326},
                   {L"退出程序", 47, 353}},
                  CSetSystemDlg::CLOSE_DELAY_MS) {}

BOOL CBasicSetDlg::OnInitDialog() {
    OptionsPage::OnInitDialog();
    m_editMinutes.SubclassDlgItem(IDC_IDLE_MINUTES, this);
    m_editMinutes.SetBorderColor(EDIT_BORDER_COLOUR);
    m_comboState.SubclassDlgItem(IDC_IDLE_STATE, this);
    m_comboState.LoadInfo(L"combo", EDIT_BORDER_COLOUR);
    m_comboState.AddString(L"离开");
    m_comboState.AddString(L"忙碌");
    m_comboState.SetCurSel(0);
    m_editHotKey.SubclassDlgItem(IDC_HOT_KEY, this);
    m_editHotKey.SetSrceenHotKey(1);
    m_editHotKey.SetBorderColor(EDIT_BORDER_COLOUR);
    const int checks[] = {IDC_IDLE_SWITCH, IDC_TYPING_PREVIEW, IDC_SOUND, IDC_ALL_SOUNDS};
    for (int at = 0; at < 4; ++at) {
        m_checks[at].SubclassDlgItem(checks[at], this);
        m_checks[at].SetSkin(L"check");
    }
    const int radios[] = {IDC_HOT_KEY_OFF, IDC_HOT_KEY_ON, IDC_CLOSE_HIDES, IDC_CLOSE_QUITS};
    for (int at = 0; at < 4; ++at) {
        m_radios[at].SubclassDlgItem(radios[at], this);
        m_radios[at].SetSkin(L"butRadio");
    }
    LoadSetting();
    return TRUE;
}

void CBasicSetDlg::LoadSetting() {
    const CInfoMgr& store = *CInfoMgr::Instance();
    const bool hotKeyOn = ReadInt("CatchSrceen", "state") != 0;
    Check(IDC_HOT_KEY_ON, hotKeyOn);
    Check(IDC_HOT_KEY_OFF, !hotKeyOn);
    Enable(IDC_HOT_KEY, hotKeyOn);
    if (hotKeyOn) SetDlgItemText(IDC_HOT_KEY, store.CatchScreenKey.c_str());
    const bool allSounds = ReadInt("Set", "AllSound") != 0;
    if (ReadInt("Set", "Sound") != 0 || allSounds) Check(IDC_SOUND, true);
    if (allSounds) Check(IDC_ALL_SOUNDS, true);
    m_comboState.SetCurSel(0);
    if (ReadInt("CState", "Change") != 0) Check(IDC_IDLE_SWITCH, true);
    SetDlgItemText(IDC_IDLE_MINUTES, std::to_wstring(ReadInt("CState", "Time")).c_str());
    if (ReadInt("CState", "State") == STATE_BUSY) m_comboState.SetCurSel(1);
    EnableIdleFields(IsChecked(IDC_IDLE_SWITCH));
    const bool quits = ReadInt("ExitMode", "state") != 0;
    Check(IDC_CLOSE_QUITS, quits);
    Check(IDC_CLOSE_HIDES, !quits);
    const strUserInfo* me = store.GetMyInfo();
    Check(IDC_TYPING_PREVIEW, me && me->typingPreview != 0);
}

bool CBasicSetDlg::OnPageCommand(int id) {
    switch (id) {
        case IDC_ALL_SOUNDS:
            if (IsChecked(IDC_ALL_SOUNDS)) Check(IDC_SOUND, true);
            WriteSounds(IsChecked(IDC_ALL_SOUNDS), true);
            return true;
        case IDC_SOUND:
            if (!IsChecked(IDC_SOUND)) Check(IDC_ALL_SOUNDS, false);
            WriteSounds(true, !IsChecked(IDC_SOUND));
            return true;
        case IDC_HOT_KEY_OFF:
            Enable(IDC_HOT_KEY, false);
            SetDlgItemText(IDC_HOT_KEY, L"");
            return true;
        case IDC_HOT_KEY_ON: Enable(IDC_HOT_KEY, true); return true;
        case IDC_IDLE_SWITCH: EnableIdleFields(IsChecked(IDC_IDLE_SWITCH)); return true;
        default: return false;
    }
}

void CBasicSetDlg::WriteSounds(bool sound, bool allSounds) {
    CInfoMgr& store = *CInfoMgr::Instance();
    bool written = true;
    if (sound) written = WriteSound("Sound", IDC_SOUND, store.Sound) && written;
    if (allSounds) written = WriteSound("AllSound", IDC_ALL_SOUNDS, store.AllSound) && written;
    if (!written) ReportFailedWrite();
}

// The store, which the lines' sounds read, follows what info.ini took.
bool CBasicSetDlg::WriteSound(const char* key, int checkBox, bool& setting) {
    const bool on = IsChecked(checkBox);
    if (!WriteInt("Set", key, on ? 1 : 0)) return false;
    setting = on;
    return true;
}

void CBasicSetDlg::EnableIdleFields(bool enabled) {
    Enable(IDC_IDLE_MINUTES, enabled);
    Enable(IDC_IDLE_STATE, enabled);
}

// Nothing is saved with minutes out of range, even when the idle switch is
// off. The server's answer to the preview is reported by the options window;
// a setting info.ini refused is reported here and nothing is sent.
void CBasicSetDlg::SaveSetting() {
    const int minutes = PayloadText::Decimal(CUtility::Instance()->WToC(FieldText(IDC_IDLE_MINUTES).GetString()));
    if (minutes < MIN_MINUTES || minutes > MAX_MINUTES) {
        MessageBox(L"请填入一个1和60之间的分钟数字", L"Vekora", MB_OK);
        return;
    }
    if (!StoreSettings(minutes)) return ReportFailedWrite();
    const std::int32_t preview = TypingPreviewChecked() ? 1 : 0;
    const char payload[] = {static_cast<char>(preview), 0, 0, 0};
    Options().SendRequest(MSG_SET_INPUT_PREVIEW, std::string_view(payload, sizeof payload));
}

// The store takes the settings only once info.ini has every one of them.
bool CBasicSetDlg::StoreSettings(int minutes) {
    CUtility& utility = *CUtility::Instance();
    const bool away = IsChecked(IDC_IDLE_SWITCH);
    const std::wstring hotKey = IsChecked(IDC_HOT_KEY_ON) ? FieldText(IDC_HOT_KEY).GetString() : kDefaultHotKey;
    const int state = m_comboState.GetCurSel() == 0 ? STATE_AWAY : STATE_BUSY;
    bool written = WriteInt("CState", "Change", away ? 1 : 0);
    written = WriteInt("CatchSrceen", "state", IsChecked(IDC_HOT_KEY_ON) ? 1 : 0) && written;
    written = WriteInt("ExitMode", "state", IsChecked(IDC_CLOSE_QUITS) ? 1 : 0) && written;
    written = utility.WriteIniString("CatchSrceen", "SrceenKey", utility.WToC(hotKey).c_str(), InfoFileName().c_str()) &&
              written;
    if (away) {
        written = WriteInt("CState", "Time", minutes) && written;
        written = WriteInt("CState", "State", state) && written;
    }
    if (!written) return false;
    CInfoMgr& store = *CInfoMgr::Instance();
    store.CatchScreenKey = hotKey;
    store.Away = away;
    if (away) {
        store.AwayTime = minutes;
        store.AwayState = state;
    }
    return true;
}

void CBasicSetDlg::ReportFailedWrite() { ShowMessage(CTextInfo::Instance()->Get(CTextInfo::MT0058)); }
