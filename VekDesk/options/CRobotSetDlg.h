#pragma once
// The robot page of the options window (template 9065), tab "机器人设置":
// the robot switch, saved at the click and announced on the bus, the robot
// delay, teaching a question with its answer, the knowledge editor, and the
// knowledge file's export and import.
#include "CDefaultButton.h"
#include "CMyEdit.h"
#include "options/OptionsPage.h"

class CRobotEditDlg;

class CRobotSetDlg : public OptionsPage {
public:
    enum { IDD = 9065 };
    enum Control : int {
        IDC_ROBOT_ON = 9132,
        IDC_DELAY = 9117,
        IDC_SAVE_DELAY = 9134,
        IDC_QUESTION = 9135,
        IDC_ANSWER = 9136,
        IDC_LEARN = 9138,
        IDC_EDIT = 9139,
        IDC_EXPORT = 9140,
        IDC_IMPORT = 9141,
        IDC_EXIT = 9142,
    };
    static constexpr int MIN_DELAY = 1;
    static constexpr int MAX_DELAY = 120;
    static constexpr int MAX_TEXT_LENGTH = 500;
    static constexpr std::size_t MIN_KEY_LENGTH = 2;

    CRobotSetDlg();
    ~CRobotSetDlg() override;

    void LoadRobot();
    // The switch again, after WM_ROBOT_STATE_CHANGED.
    void RefreshState();
    void SaveState();
    void SaveTime();
    void LearnPair();
    void ExportBase();
    void ImportBase();

    // The open knowledge editor; none when closed.
    CRobotEditDlg* Editor() const { return editor_; }
    // The editor closed: the options window takes input again.
    void OnEditorClosed();

protected:
    BOOL OnInitDialog() override;
    // The page has no save button: each of its parts saves at its own click.
    void Save() override {}
    bool OnPageCommand(int id) override;

private:
    void SkinSmallButton(CDefaultButton& button, int id, const wchar_t* text);
    void OpenEditor();

    CDefaultButton m_chkRobotOn;
    CMyEdit m_editDelay;
    CMyEdit m_editQuestion;
    CMyEdit m_editAnswer;
    CDefaultButton m_btnSaveDelay;
    CDefaultButton m_btnLearn;
    CDefaultButton m_btnEdit;
    CDefaultButton m_btnExport;
    CDefaultButton m_btnImport;
    CDefaultButton m_btnExit;
    CRobotEditDlg* editor_ = nullptr;
};
