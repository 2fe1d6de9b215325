#pragma once
// The leave-word browser (template 9063), "留言": the visitors' leave-words of
// the local database, newest first; the clicked one shown, mailed, deleted,
// the checked ones or all deleted, all exported to a text file. While open it
// stores the leave-words the server sends, before the main window does.
//
// Each list row carries the index of its leave-word in the rows of the last
// load, and every deletion goes by the leave-word itself, so a row that
// moved can never take another leave-word with it.
#include <vector>

#include "CDefaultButton.h"
#include "CListCtrl.h"
#include "CMyHeaderCtrl.h"
#include "CMyEdit.h"
#include "common/ToolWindow.h"
#include "CTransparentStatic.h"
#include "leavewords/LeaveWordExport.h"

struct NMITEMACTIVATE;

class CLeavewordDlg : public ToolWindow {
public:
    enum { IDD = 9063 };

    enum Control : int {
        IDC_TITLE_CLOSE = 9018,
        IDC_CLOSE = 9072,
        IDC_DELETE = 9135,
        IDC_EXPORT = 9140,
        IDC_CONTENT = 9142,
        IDC_MINIMIZE = 9144,
        IDC_MAXIMIZE = 9145,
        IDC_TIME = 9146,
        IDC_DELETE_CHECKED = 9157,
        IDC_CLEAR = 9159,
        IDC_NAME_LABEL = 9165,
        IDC_TEL_LABEL = 9166,
        IDC_EMAIL_LABEL = 9168,
        IDC_TIME_LABEL = 9169,
        IDC_EMAIL = 9170,
        IDC_TEL = 9171,
        IDC_MAIL = 9172,
        IDC_LIST = 9174,
        IDC_NAME = 10013,
    };

    CLeavewordDlg();

    bool OnRead(const char* frame, const int& length) override;

    void LoadLeaveWords();
    void InsertLeaveWord(std::string_view payload);
    void ShowLeaveWord(const NMITEMACTIVATE& click);
    void DeleteLeaveWord();
    void DeleteChecked();
    void ClearAll();
    void OpenMailTo();
    void ExportLeaveWords();
    void ClearDetails();

    int ShownRow() const { return m_nShownRow; }
    // The leave-word of a list row; null for none.
    const LeaveWord* RowLeaveWord(int row) const;

    CDefaultButton m_btnMinimize;
    CDefaultButton m_btnMaximize;
    CDefaultButton m_btnMail;
    CDefaultButton m_btnDelete;
    CDefaultButton m_btnDeleteChecked;
    CDefaultButton m_btnExport;
    CDefaultButton m_btnClear;
    CDefaultButton m_btnClose;
    CTransparentStatic m_stcNameLabel;
    CTransparentStatic m_stcTelLabel;
    CTransparentStatic m_stcEmailLabel;
    CTransparentStatic m_stcTimeLabel;
    CTransparentStatic m_stcName;
    CTransparentStatic m_stcTel;
    CTransparentStatic m_stcEmail;
    CTransparentStatic m_stcTime;
    CMyEdit m_editContent;
    CListCtrl m_list;
    CMyHeaderCtrl m_header;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void PaintContent(CDC& dc) override;

private:
    void SkinControls();
    static bool ReadLeaveWords(const char* statement, std::vector<LeaveWord>& words);
    void ShowDetails(const LeaveWord& word);
    // Loads again; the shown leave-word stays shown where it moved, or the
    // details empty when it is gone.
    void Reload();
    int RowOf(const LeaveWord& word) const;
    std::vector<LeaveWord> CheckedLeaveWords() const;
    void RemoveAll(const std::vector<LeaveWord>& words);
    bool AskToDelete();
    void ShowWarning(const CString& text);

    std::vector<LeaveWord> m_words;  // the rows of the last load, newest first
    int m_nShownRow = -1;
};
