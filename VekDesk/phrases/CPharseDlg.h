#pragma once
// The phrase picker (template 9032), a panel of the conversation area below
// the knowledge page: the public phrases the server sent and the operator's
// own ones in two trees, a search over the tree shown, and a double click
// that puts a phrase into the current conversation's input box (through
// WM_INSERT_PHRASE to the area). Its settings button opens phrase
// maintenance on the bus.
#include <string>
#include <vector>

#include "CDefaultButton.h"
#include "CDialog.h"
#include "CFont.h"
#include "CImageList.h"
#include "CMsg.h"
#include "CMyEdit.h"
#include "CPaint.h"
#include "CTreeCtrl.h"
#include "phrases/PersonalPhrases.h"

class CPharseDlg : public CDialog, public CMsg {
public:
    enum { IDD = 9032 };
    enum Control : int {
        IDC_PUBLIC_TAB = 9024,
        IDC_PERSONAL_TAB = 9027,
        IDC_PUBLIC_TREE = 9029,
        IDC_PERSONAL_TREE = 9031,
        IDC_SEARCH = 9035,
        IDC_SEARCH_TEXT = 9040,
        IDC_SETTINGS = 10000,
    };

    explicit CPharseDlg(CWnd* parent);
    ~CPharseDlg() override;

    bool OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) override;

    void LoadPublicPhrases();
    void LoadPersonalPhrases();
    void SearchPhrases();

    // Told before creation.
    int m_width = 0;
    int m_height = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    void LayOut(int cx, int cy);
    void ShowTree(bool showPublic);
    void SearchPublic(const std::wstring& key);
    void SearchPersonal(const std::wstring& text);
    void FillPersonal(std::vector<PersonalPhrase> phrases);
    void InsertChosen(const CTreeCtrl& tree);
    void NothingFound() const;
    static std::wstring SpellingOf(const std::wstring& text);

    CPaint m_paint;
    CDefaultButton m_btnSettings;
    CDefaultButton m_btnPublic;
    CDefaultButton m_btnPersonal;
    CDefaultButton m_btnSearch;
    CMyEdit m_editSearch;
    CTreeCtrl m_treePublic;
    CTreeCtrl m_treePersonal;
    CImageList m_images;
    CFont m_captionFont;
    // What the personal tree shows; its phrase items count in it.
    std::vector<PersonalPhrase> m_personal;
};
