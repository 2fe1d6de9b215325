#pragma once
// The robot panel of a visitor's chat page: the answers the knowledge base
// holds for the visitor's last line, the top one first. While the page counts
// down it shows them; the operator may send any of them at once (double
// click, or "直接发送" from the right-click menu) or move one into the input
// ("到输入框"). A click into the list halts the countdown.
#include "CBitmap.h"
#include "chat/ChatPanelDlg.h"
#include "common/CCellTipListCtrl.h"
#include "CString.h"
#include "CTransparentStatic.h"

class CChatDlg;

class CRobotDlg : public ChatPanelDlg {
public:
    enum { IDD = 9099 };
    enum Control : int {
        IDC_HINT = 9119,
        IDC_HINT_ICON = 9182,
        IDC_ANSWERS = 9199,
    };
    static constexpr UINT IDR_ANSWER_MENU = 9101;
    static constexpr UINT ID_SEND = 32790;
    static constexpr UINT ID_TO_SEND_EDIT = 32792;
    static constexpr int WIDTH = 220;
    static constexpr int HEIGHT = 139;

    explicit CRobotDlg(CChatDlg* page);

    // Looks the visitor's line up in the knowledge base and lists the
    // answers; with answers the page counts down to sending the first.
    void MatchQuestion(const CString& text);

    CCellTipListCtrl& GetAnswerList() { return m_listAnswers; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

private:
    void Layout();
    int HintHeight(const CString& text, int width);
    void Reset();
    void HaltCountdown();
    void ReplyWithAnswer(int row);
    void ShowAnswerMenu();
    // The first selected answer into the input; false when none is selected.
    bool InsertSelectedAnswer();

    CChatDlg* m_pPage;
    CCellTipListCtrl m_listAnswers;
    CTransparentStatic m_stcHint;
    CStatic m_stcHintIcon;
    CBitmap m_bmpHintIcon;
    int m_ruleTop = 31;
};
