#pragma once
// The auto-reply page of the options window (template 9059), tab "自动回复":
// the three quick replies and the one in use, kept in the store and info.ini
// [Reply]; and the two timed auto-replies, kept in the store and sent to the
// server with MSG_SET_AUTO_REPLY.
#include <string>

#include "CDefaultButton.h"
#include "CMyEdit.h"
#include "options/OptionsPage.h"

class CReplyDlg : public OptionsPage {
public:
    enum { IDD = 9059 };
    enum Control : int {
        IDC_QUICK_1 = 9107,
        IDC_QUICK_2 = 9108,
        IDC_QUICK_3 = 9109,
        IDC_DELAY_1 = 9111,
        IDC_DELAY_2 = 9112,
        IDC_TEXT_1 = 9113,
        IDC_TEXT_2 = 9114,
        IDC_USE_1 = 9104,
        IDC_USE_2 = 9105,
        IDC_USE_3 = 9076,
        IDC_ENABLED = 9110,
    };
    static constexpr int QUICK_COUNT = 3;
    static constexpr int QUICK_FIELDS[QUICK_COUNT] = {IDC_QUICK_1, IDC_QUICK_2, IDC_QUICK_3};
    static constexpr int QUICK_CHOICES[QUICK_COUNT] = {IDC_USE_1, IDC_USE_2, IDC_USE_3};
    // Shortest and longest delay, seconds.
    static constexpr int MIN_DELAY = 10;
    static constexpr int MAX_DELAY = 300;
    // A text of this many GBK bytes or more is refused.
    static constexpr int TEXT_LIMIT = 200;

    CReplyDlg();

    // Fills the page from the store.
    void LoadReply();
    // Button 9102.
    void SaveReply();

protected:
    BOOL OnInitDialog() override;
    void Save() override { SaveReply(); }
    bool OnPageCommand(int id) override;

private:
    // Stores the quick replies; false when info.ini did not take them.
    bool SaveQuickReplies();
    // The first refusal of the timed auto-replies, if any (message shown).
    bool RefuseAutoReplies();
    void EnableAutoReplyFields(bool enabled);
    static std::wstring Payload(int enabled, int delay1, const CString& text1, int delay2, const CString& text2);

    CMyEdit m_edits[7];
    CDefaultButton m_choices[QUICK_COUNT];
    CDefaultButton m_enabled;
};
