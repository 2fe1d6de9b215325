#pragma once
// The basic settings page of the options window (template 9061), tab
// "基本设置": the idle switch, the typing preview (kept by the server), the
// sounds, the screen-capture hot key and what the main window's close button
// does. Kept in info.ini; the idle values, the sounds and the hot key also in
// the store.
#include "CDefaultButton.h"
#include "CMyComboBox.h"
#include "CMyEdit.h"
#include "CMyHotKeyEdit.h"
#include "options/OptionsPage.h"

class CBasicSetDlg : public OptionsPage {
public:
    enum { IDD = 9061 };
    enum Control : int {
        IDC_IDLE_SWITCH = 9116,
        IDC_IDLE_MINUTES = 9117,
        IDC_IDLE_STATE = 9118,
        IDC_TYPING_PREVIEW = 9119,
        IDC_SOUND = 9110,
        IDC_ALL_SOUNDS = 9121,
        IDC_HOT_KEY_OFF = 9122,
        IDC_HOT_KEY_ON = 9123,
        IDC_HOT_KEY = 9124,
        IDC_CLOSE_HIDES = 9125,
        IDC_CLOSE_QUITS = 9126,
    };
    static constexpr int MIN_MINUTES = 1;
    static constexpr int MAX_MINUTES = 60;
    static constexpr int STATE_AWAY = 3;
    static constexpr int STATE_BUSY = 2;

    CBasicSetDlg();

    // Fills the page from info.ini and the store.
    void LoadSetting();
    // Button 9102.
    void SaveSetting();
    bool TypingPreviewChecked() const { return IsChecked(IDC_TYPING_PREVIEW); }

protected:
    BOOL OnInitDialog() override;
    void Save() override { SaveSetting(); }
    bool OnPageCommand(int id) override;

private:
    void EnableIdleFields(bool enabled);
    // Writes the sound keys a click changed; a failed write is reported.
    void WriteSounds(bool sound, bool allSounds);
    // [Set] key = the check box's state, into the store's setting too; false
    // when info.ini refused it.
    bool WriteSound(const char* key, int checkBox, bool& setting);
    // The settings written to info.ini and the store; false when a write failed.
    bool StoreSettings(int minutes);
    void ReportFailedWrite();

    CMyEdit m_editMinutes;
    CMyComboBox m_comboState;
    CMyHotKeyEdit m_editHotKey;
    CDefaultButton m_checks[4];
    CDefaultButton m_radios[4];
};
