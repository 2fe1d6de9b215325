#pragma once
// The phrase maintenance window (template 9038), "常用语设置": the operator's
// own phrases (table Phrase) in a tree by type, one edited at a time in the
// type, title and content boxes, added, changed and deleted by its key.
// The tree and the type list are read again after every change.
#include <string>
#include <vector>

#include "CImageList.h"
#include "CMyComboBox.h"
#include "CMyEdit.h"
#include "CTransparentStatic.h"
#include "CTreeCtrl.h"
#include "common/ToolWindow.h"
#include "phrases/PersonalPhrases.h"

class CPharseSetDlg : public ToolWindow {
public:
    enum { IDD = 9038 };
    enum Control : int {
        IDC_MINIMIZE = 9014,
        IDC_MAXIMIZE = 9016,
        IDC_TREE = 9124,
        IDC_TYPE_LABEL = 9127,
        IDC_TITLE_LABEL = 9128,
        IDC_CONTENT_LABEL = 9129,
        IDC_TITLE = 9131,
        IDC_CONTENT = 9132,
        IDC_TYPE = 9133,
        IDC_DELETE = 9135,
        IDC_MODIFY = 9136,
        IDC_ADD = 9138,
        IDC_QUIT = 9142,
    };
    // Byte lengths of the GBK form.
    static constexpr int MAX_TYPE = 25;
    static constexpr int MAX_TITLE = 50;
    static constexpr int MAX_CONTENT = 600;

    CPharseSetDlg();

    void LoadPhrases();
    void AddPhrase();
    void ModifyPhrase();
    void DeletePhrase();
    // Whether a phrase with exactly these three texts is stored.
    bool PhraseExists(const std::wstring& type, const std::wstring& title, const std::wstring& content) const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;
    void PaintContent(CDC& dc) override;

private:
    void SkinControls();
    void ShowSelected(HTREEITEM item);
    // The three boxes, trimmed.
    PersonalPhrase Edited() const;
    // The first failing check's message, shown; false when the phrase may be stored.
    bool Refused(const PersonalPhrase& phrase) const;
    void EmptyBoxes();
    const PersonalPhrase* Find(int id) const;
    // The phrase of the selected item; null for a type item, and, after
    // saying `whenNone`, for no selection.
    const PersonalPhrase* SelectedPhrase(const wchar_t* whenNone) const;
    void Say(const wchar_t* text, UINT flags = MB_ICONINFORMATION) const;

    CDefaultButton m_btnMinimize;
    CDefaultButton m_btnMaximize;
    CTransparentStatic m_stcType;
    CTransparentStatic m_stcTitle;
    CTransparentStatic m_stcContent;
    CMyComboBox m_cboType;
    CMyEdit m_editTitle;
    CMyEdit m_editContent;
    CDefaultButton m_btnAdd;
    CDefaultButton m_btnDelete;
    CDefaultButton m_btnModify;
    CDefaultButton m_btnQuit;
    CTreeCtrl m_tree;
    CImageList m_images;
    std::vector<PersonalPhrase> m_phrases;
};
