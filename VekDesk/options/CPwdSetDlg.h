#pragma once
// The password page of the options window (template 9064), tab "安全设置":
// the old password and the new one twice, sent in the stored form the logon
// uses with MSG_SET_PWD. The new password becomes the logon identity's (and
// the link's, for its next logon) only once the server accepted it.
#include <deque>
#include <optional>
#include <string>

#include "CMyEdit.h"
#include "options/OptionsPage.h"

class CPwdSetDlg : public OptionsPage {
public:
    enum { IDD = 9064 };
    enum Control : int {
        IDC_OLD = 9128,
        IDC_NEW = 9129,
        IDC_AGAIN = 9130,
    };
    // Characters.
    static constexpr int MAX_LENGTH = 16;

    CPwdSetDlg();

    // Button 9102.
    void SavePassword();
    // The server answered the oldest change still waiting.
    void OnChangeAnswered(bool accepted);
    bool IsWaiting() const { return !waiting_.empty(); }

protected:
    BOOL OnInitDialog() override;
    void Save() override { SavePassword(); }

private:
    std::optional<CString> Refusal(const CString& old, const CString& fresh, const CString& again) const;
    static std::string StoredForm(const CString& password);

    CMyEdit m_edits[3];
    // The stored forms of the new passwords sent, oldest first.
    std::deque<std::string> waiting_;
};
