#pragma once
// The updater's window. It reads the installed version and the update
// address from the client ini, and on "更新" asks the update server for the
// update description, downloads the listed files as pending copies on a
// worker thread, and puts them in place on the user-interface thread.
// Interactive, it first ends the client running from the program folder and
// afterwards starts the program the description names. Silent, it stays
// hidden, starts at once and leaves the client running.
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CBitmap.h"
#include "CButton.h"
#include "CComboBox.h"
#include "CDialog.h"
#include "CProgressCtrl.h"
#include "CStatic.h"
#include "UpdateDescription.h"

class CUpdateDlg : public CDialog {
public:
    enum { IDD = 102 };
    enum {
        IDC_UPDATE = 1000,
        IDC_ADDRESS = 1001,
        IDC_STATUS = 1002,
        IDC_PROGRESS = 1003,
        IDC_PERCENT = 1004,
        IDC_SIZES = 1005,
        IDC_PICTURE = 1010,
    };
    // The worker hands the downloaded files over to the user-interface thread.
    static constexpr UINT WM_APPLY_UPDATE = WM_USER + 102;
    // The system menu's item that opens the About box.
    static constexpr UINT IDM_ABOUTBOX = 0x10;
    // A silent run ends the process with one of these.
    enum ExitCode { EXIT_DONE = 0, EXIT_FAILED = 1 };

    explicit CUpdateDlg(CWnd* parent = nullptr);
    ~CUpdateDlg() override;

    // 1 in silent mode; set before the window is made.
    int m_bSilent = 0;
    // Whether the worker still runs. The program never waits for it (leaving
    // ends it), but whoever destroys the window must: the worker may be
    // waiting for the window's thread.
    bool IsWorking() const { return m_running; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    // The close box and Escape leave as the exit button does.
    void OnCancel() override;

    void OnBnClickedUpdate();
    void OnBnClickedExit();
    LRESULT OnApplyUpdate(WPARAM wParam, LPARAM lParam);
    static UINT UpdateThreadProc(LPVOID dialog);

private:
    void ReadClientIni();
    void OfferAddress();
    void AddAboutItem();
    void EndClient();
    // The steps of the worker, each on the worker thread.
    void RunUpdate();
    bool DownloadItems();
    void Finish();
    void SetStatus(const std::wstring& text);
    void ShowProgress(int command);
    void EnableButtons(BOOL enable);
    void StartRunTarget();
    bool InstallDownloads();
    // Where a run ends. Interactive, the program leaves as its exit button
    // does; silent, with the code, which the log gets with the last status.
    void Leave(ExitCode code);

    HICON m_hIcon = nullptr;
    char m_szVersion[50] = {};
    char m_szUpdateUrl[2000] = {};
    std::thread m_worker;
    // Set from the start of the worker until it no longer touches a window.
    std::atomic<bool> m_running = false;
    CButton m_updateButton;
    CComboBox m_addressBox;
    CStatic m_status;
    CProgressCtrl m_progress;
    CStatic m_percent;
    CStatic m_sizes;
    std::string m_strRunTarget;
    CButton m_exitButton;
    CStatic m_picture;
    CBitmap m_banner;
    // Written by the worker before it posts WM_APPLY_UPDATE, read after.
    UpdateDescription m_description;
    std::vector<std::filesystem::path> m_fetched;  // pending copies this run downloaded whole
    std::wstring m_lastStatus;
};
