#pragma once
// The login window: the user id (typed or picked from those remembered), the
// password, remember and auto-login, and a proxy panel that grows the window.
// On OK it hands the logon to the link and ends with IDOK; the host connects.
#include "CBitmap.h"
#include "CDefaultButton.h"
#include "CDialog.h"
#include "CEdit.h"
#include "CMyComboBox.h"
#include "LoginDatabase.h"

class CData;

class CLoginDlg : public CDialog {
public:
    enum { IDD = 4000 };
    enum {
        IDC_LOGIN = 1000,
        IDC_NAME_COMBO = 1002,
        IDC_PASSWORD = 1003,
        IDC_REMEMBER_CHECK = 1004,
        IDC_AUTO_LOGIN_CHECK = 1005,
        IDC_CLOSE_BUTTON = 1006,
        IDC_MIN_BUTTON = 1007,
        IDC_NETSET_CHECK = 1008,
        IDC_PROXY_HOST = 1009,
        IDC_PROXY_PORT = 1010,
        IDC_PROXY_USER = 1011,
        IDC_PROXY_PASSWORD = 1012,
        IDC_PROXYTYPE_COMBO = 1013,
    };
    enum { TIMER_AUTO_LOGIN = 1 };
    static constexpr int WIDTH = 327;
    static constexpr int HEIGHT = 358;
    static constexpr int HEIGHT_WITH_PROXY = 510;

    explicit CLoginDlg(CWnd* parent = nullptr);

    // Fills the window from the remembered logins, the client ini and the link.
    void LoadInfo();

    // The host's own update procedure (CLoginDlgUpdate.cpp): when a new
    // version is due, the companion program VekFile in the "Update" folder,
    // or else the updater.
    void UpdateFile();
    // 1 when the program folder holds "Update", else 0.
    int IsUpdateFolder();
    // Moves Update\VekFile.exe up, starts VekFile.exe and says how it went.
    void ExecuteExe();
    // Creates the "Update" folder and starts the updater silently.
    void ExecuteUpdateExe();

    // Set by the host before DoModal; neither is owned.
    CData* m_pData = nullptr;
    CWnd* m_pMainWnd = nullptr;
    // Set by the host when it opens the window again after a failed logon:
    // the password box starts empty and auto-login waits for the operator, so
    // a remembered wrong password is not sent again and again.
    bool m_bAfterFailedLogon = false;

protected:
    // The version check beside the open window: starts the updater silently
    // when a new version is due and no updater runs. The dialog is the
    // argument; it may be gone by the time the check ends, so it is not used.
    static UINT CheckVersionThread(LPVOID dialog);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnPaint() override;
    LRESULT OnNcHitTest(CPoint point) override;
    void OnTimer(UINT_PTR id) override;

    void OnBnClickedCloseButton();
    void OnBnClickedMinButton();
    void OnBnClickedNetsetCheck();
    void OnBnClickedAutoLoginCheck();
    void OnCbnSelchangeNameCombo();
    void OnCbnEditchangeNameCombo();
    void OnCbnSelchangeProxytypeCombo();

private:
    void GetLoginUserList();
    void SkinControls();
    void FillUserBox();
    void ShowLinkProxy();
    void ShowPasswordOf(int userId);
    std::string StoredPassword(const CString& password) const;
    void RememberUser(int userId, const std::string& storedPassword);
    void TellStoreWhoLogsOn();
    void TellHostLoggingIn();
    void HandProxyToLink();
    bool IsChecked(const CDefaultButton& box) const { return box.GetCheck() == BST_CHECKED; }

    CBitmap m_background;
    CMyComboBox m_userBox;
    CEdit m_passwordEdit;
    CDefaultButton m_rememberCheck;
    CDefaultButton m_autoLoginCheck;
    CDefaultButton m_loginButton;
    CDefaultButton m_minButton;
    CDefaultButton m_closeButton;
    CDefaultButton m_netsetCheck;
    CMyComboBox m_proxyTypeBox;
    CEdit m_proxyHostEdit;
    CEdit m_proxyPortEdit;
    CEdit m_proxyUserEdit;
    CEdit m_proxyPasswordEdit;
    LoginDatabase::Users m_rememberedUsers;
    // What the user box showed before a pick from its list; the box already
    // shows the picked entry when it tells us.
    CString m_shownUserText;
};
