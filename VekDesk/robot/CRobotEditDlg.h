#pragma once
// The robot knowledge editor (template 9074), "机器人学习修改": the two
// groups, the questions of a group or of a search, the answers of a question;
// renames a group, changes a question or an answer, deletes either. Opened
// from the robot page, whose options window takes no input meanwhile.
#include "CDefaultButton.h"
#include "CListCtrl.h"
#include "CMyEdit.h"
#include "CMyHeaderCtrl.h"
#include "CTransparentStatic.h"
#include "common/CTextInfo.h"
#include "common/ToolWindow.h"

class CRobotSetDlg;

class CRobotEditDlg : public ToolWindow {
public:
    enum { IDD = 9074 };
    enum Control : int {
        IDC_MINIMIZE = 9144,
        IDC_MAXIMIZE = 9145,
        IDC_TITLE_CLOSE = 9018,
        IDC_FIND = 9035,
        IDC_UPDATE = 9157,
        IDC_DELETE = 9177,
        IDC_SEARCH = 9195,
        IDC_TEXT = 9200,
        IDC_GROUPS = 9197,
        IDC_PROBLEMS = 9198,
        IDC_ANSWERS = 9199,
        IDC_SEARCH_LABEL = 9165,
        IDC_TEXT_LABEL = 9166,
    };
    static constexpr int WIDTH = 800;
    static constexpr int HEIGHT = 600;
    static constexpr UINT CLOSE_DELAY_MS = 10;
    static constexpr int MAX_TEXT_LENGTH = 500;
    static constexpr int MAX_GROUP_NAME_LENGTH = 50;
    static constexpr std::size_t MIN_KEY_LENGTH = 2;

    explicit CRobotEditDlg(CRobotSetDlg* owner);
    ~CRobotEditDlg() override;

    void LoadGroups();
    void LoadProblems(const int* group);
    void LoadAnswers(const int* problemId);
    void FindProblems();
    void SaveEdit();
    void DeleteSelected();
    // The page goes away first: the editor closes without calling it.
    void ForgetOwner() { owner_ = nullptr; }

    int SelectedList() const { return selectedList_; }

    CListCtrl m_listGroups;
    CListCtrl m_listProblems;
    CListCtrl m_listAnswers;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintContent(CDC& dc) override;

private:
    void SkinControls();
    void ShowEditLabel(CTextInfo::Key text);
    void OnListClick(int listId, int row);
    void DeleteProblem();
    void DeleteAnswer();
    // The question whose answers are shown, once its last answer went.
    void DeleteCurrentProblem();
    void ClearSelection();
    // Each list's last column narrows while its rows need a vertical scroll bar.
    void FitColumns();
    // Renames the group, or changes the question or answer, of the selected row.
    bool ChangeGroup(const std::wstring& text);
    bool ChangeProblem(const std::wstring& text);
    bool ChangeAnswer(const std::wstring& text);
    CListCtrl* ListOf(int id);
    void Close();
    int ShowMessage(const CString& text);

    CDefaultButton m_btnMinimize;
    CDefaultButton m_btnMaximize;
    CDefaultButton m_btnFind;
    CDefaultButton m_btnUpdate;
    CDefaultButton m_btnDelete;
    CMyEdit m_editSearch;
    CMyEdit m_editText;
    CTransparentStatic m_stcSearch;
    CTransparentStatic m_stcText;
    CMyHeaderCtrl m_headers[3];
    SkinPicture m_head;
    int selectedList_ = 0;
    int selectedRow_ = -1;
    int currentProblem_ = -1;
    CRobotSetDlg* owner_;
};
