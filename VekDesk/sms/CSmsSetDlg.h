#pragma once
// The settings page of the SMS window (template 9040), "短信设置": SMS alerts
// on or off and the operator's own mobile number, saved with MSG_SET_SMS.
#include <string_view>

#include "CDefaultButton.h"
#include "CMyEdit.h"
#include "sms/SmsPage.h"

class CSmsSetDlg : public SmsPage {
public:
    enum { IDD = 9040 };
    enum Control : int { IDC_NUMBER = 9100, IDC_SAVE = 9102, IDC_ALERTS = 9110 };

    explicit CSmsSetDlg(CWnd* parent);

    // The payload of MSG_GET_SMS_INFO: the alert switch and the bound number.
    void FillSetting(std::string_view payload);
    void ShowControls(BOOL show) override;

    CDefaultButton m_chkAlerts;
    CMyEdit m_editNumber;
    CDefaultButton m_btnSave;
    CDefaultButton m_btnClose;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Button 9102: checks the number and sends MSG_SET_SMS.
    void OnOK() override;

private:
    void RefuseNumber(const CString& text);
};
