#pragma once
// The options window (template 9054), "选项设置": a column of six tab buttons
// on the left, the page they select on the right. WM_OPEN_SYSTEM_SET names
// the page (0 personal, 1 auto-reply, 2 basic, 3 password, 4 robot, 5
// general). The pages send their requests through it and it reads the
// replies: each reply is matched to a request of its kind still waiting, and
// its outcome box names the page it answers.
#include <map>
#include <string_view>
#include <vector>

#include "CDefaultButton.h"
#include "CPaint.h"
#include "common/ToolWindow.h"
#include "conversations/strTabPaneInfo.h"

class CFrameReader;
class CPerSetDlg;
class CReplyDlg;
class CBasicSetDlg;
class CPwdSetDlg;
class CRobotSetDlg;
class CSelectLoginDLg;
class OptionsPage;

class CSetSystemDlg : public ToolWindow {
public:
    enum { IDD = 9054 };
    enum Control : int {
        IDC_MINIMIZE = 9014,
        IDC_MAXIMIZE = 9016,
        IDC_TAB_GENERAL = 9094,
        IDC_TAB_PERSONAL = 9092,
        IDC_TAB_REPLY = 9093,
        IDC_TAB_BASIC = 9091,
        IDC_TAB_ROBOT = 9096,
        IDC_TAB_PASSWORD = 9095,
    };
    static constexpr int PAGE_COUNT = 6;
    static constexpr int WIDTH = 580;
    static constexpr int HEIGHT = 460;
    // Closed while a password change waits, the window stays out of sight
    // for the server's answer, at most this long.
    static constexpr UINT_PTR TIMER_PASSWORD_WAIT = 2;
    static constexpr UINT PASSWORD_WAIT_MS = 30000;
    // The close delays of timer 1.
    static constexpr UINT CLOSE_DELAY_MS = 20;
    static constexpr UINT PERSONAL_CLOSE_DELAY_MS = 10;

    CSetSystemDlg();
    ~CSetSystemDlg() override;

    // The tab button of a page index (the wParam of WM_OPEN_SYSTEM_SET).
    static int TabOf(int page);
    // The page shown, by its tab button's id; 0 when none is.
    int ShownTab() const;

    // Sends a page's request; it then waits for its reply. False when the
    // link refused it.
    bool SendRequest(short code, std::string_view payload);
    // Starts timer 1: the window closes after the delay.
    void CloseSoon(UINT delayMs);

    CPerSetDlg* m_pPerSetDlg = nullptr;
    CReplyDlg* m_pReplyDlg = nullptr;
    CBasicSetDlg* m_pBasicSetDlg = nullptr;
    CPwdSetDlg* m_pPwdSetDlg = nullptr;
    CRobotSetDlg* m_pRobotSetDlg = nullptr;
    CSelectLoginDLg* m_pSelectLoginDlg = nullptr;

    bool OnRead(const char* frame, const int& length) override;
    bool OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;
    void OnOpenAgain(WPARAM page, LPARAM) override;

private:
    void SkinControls();
    void CreatePages();
    void AddPage(OptionsPage* page, int tabId);
    void ShowPage(int tabId);
    // True when a request of that code waits; it is then answered.
    bool TakeWaiting(short code);
    void ReadSavedDetails(const CFrameReader& reply);
    void ReadPasswordChange(const CFrameReader& reply);
    void ReadTypingPreview(const CFrameReader& reply);
    void ShowOutcome(CString text);

    CPaint m_paint;
    std::vector<strTabPaneInfo> m_pages;
    CDefaultButton m_btnMinimize;
    CDefaultButton m_btnMaximize;
    CDefaultButton m_tabs[PAGE_COUNT];
    std::map<short, int> waiting_;
    bool closingAfterPassword_ = false;
};
