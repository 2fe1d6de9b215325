#pragma once
// The personal page of the options window (template 9057), tab "个人设置":
// the operator's own details. They are asked of the server the first time
// the page opens when the own record has none yet; a save checks them and
// sends the whole set, and the own record changes when the server accepts.
#include <optional>
#include <string>
#include <string_view>

#include "CMyEdit.h"
#include "options/OptionsPage.h"

class CPerSetDlg : public OptionsPage {
public:
    enum { IDD = 9057 };
    // The fields in the order of the record's texts and of the payload.
    enum Field : int {
        IDC_NAME = 9094,
        IDC_REAL_NAME = 9095,
        IDC_MOBILE = 9100,
        IDC_TELEPHONE = 9097,
        IDC_QQ = 9098,
        IDC_MSN = 9099,
        IDC_EMAIL = 9103,
        IDC_GREETING = 9101,
    };
    static constexpr int FIELD_COUNT = 8;
    static constexpr int FIELDS[FIELD_COUNT] = {IDC_NAME, IDC_REAL_NAME, IDC_MOBILE, IDC_TELEPHONE,
                                                IDC_QQ,   IDC_MSN,       IDC_EMAIL,  IDC_GREETING};

    CPerSetDlg();

    // Fills the fields from the own record, or asks the server for it.
    void RequestInfo();
    // The MSG_MY_INFO reply: stored in the own record, then shown.
    void FillInfo(std::string_view payload);
    // Checks the fields and sends them (button 9102).
    void SaveInfo();

protected:
    BOOL OnInitDialog() override;
    void Save() override { SaveInfo(); }

private:
    // The first check that fails: its message and the field to focus (0: none).
    struct Refusal {
        CString text;
        int focus = 0;
    };
    std::optional<Refusal> Check() const;
    std::string Payload() const;

    CMyEdit m_edits[FIELD_COUNT];
};
