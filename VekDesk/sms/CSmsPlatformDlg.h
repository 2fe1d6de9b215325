#pragma once
// The SMS window (template 9039), "短信平台": the settings page and the send
// page behind two tab buttons. It takes the server's SMS answers from the
// pump and sends the pages' requests.
#include <memory>

#include "CDefaultButton.h"
#include "common/ToolWindow.h"

class CSmsSetDlg;
class CSmsSendDlg;

class CSmsPlatformDlg : public ToolWindow {
public:
    enum { IDD = 9039 };
    enum Control : int { IDC_MINIMIZE = 9014, IDC_MAXIMIZE = 9016, IDC_SETTINGS_TAB = 9135, IDC_SEND_TAB = 9136 };
    // The seat list of MSG_GET_SMS_INFO starts at this payload byte.
    static constexpr int SEATS_OFFSET = 20;

    CSmsPlatformDlg();
    ~CSmsPlatformDlg() override;

    bool OnRead(const char* frame, const int& length) override;
    void CreatePages();

    CSmsSetDlg* SettingsPage() const { return m_pSetDlg.get(); }
    CSmsSendDlg* SendPage() const { return m_pSendDlg.get(); }

    CDefaultButton m_btnMinimize;
    CDefaultButton m_btnMaximize;
    CDefaultButton m_btnSettingsTab;
    CDefaultButton m_btnSendTab;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ShowPage(bool settings);

    std::unique_ptr<CSmsSetDlg> m_pSetDlg;
    std::unique_ptr<CSmsSendDlg> m_pSendDlg;
};
