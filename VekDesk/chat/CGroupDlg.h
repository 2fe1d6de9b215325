#pragma once
// The panel ("多人对话设置") where the operator picks colleagues for a
// multi-person conversation: the online operators in a tree with check
// boxes, under the company's groups. Each check or uncheck is told to the
// chat page at once (WM_GROUP_MEMBER), which keeps the member rows; OK hands
// the chosen set over to the page, Cancel and Close take nothing. It stays
// hidden until the page's group button shows it, and deletes itself when its
// window goes.
#include <map>
#include <set>

#include "CDefaultButton.h"
#include "CDialog.h"
#include "CMyEdit.h"
#include "CPaint.h"
#include "CTransparentStatic.h"
#include "CTreeCtrl.h"
#include "StoreRecords.h"

class CChatDlg;

// To the chat page: wParam the operator's user id, lParam 1 checked (add a
// member row) or 0 unchecked (remove it).
constexpr UINT WM_GROUP_MEMBER = 0x4D5;

class CGroupDlg : public CDialog {
public:
    enum { IDD = 9079 };
    enum Control : int {
        IDC_CLOSE = 9018,
        IDC_TREE = 9044,
        IDC_CANCEL = 9090,
        IDC_OK = 9102,
        IDC_LABEL = 9119,
        IDC_MINIMIZE = 9144,
        IDC_MAXIMIZE = 9145,
        IDC_CHOSEN = 9208,
    };
    static constexpr int WIDTH = 444;
    static constexpr int HEIGHT = 270;

    explicit CGroupDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    // Empties the tree and the choice, and fills the tree again from the store.
    void Reload();

    CTreeCtrl& GetTree() { return m_tree; }

    CChatDlg* m_pPage = nullptr;
    // 1 when the last change checked an operator, 0 when it unchecked one.
    int m_nAdded = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void PostNcDestroy() override;

private:
    void LayOut();
    void FillByGroups();
    // The group's listed operators and, after them, its sub-groups; a group
    // met before (a loop in the server's list) is not entered again.
    void FillSubgroups(HTREEITEM item, const strCompanyGroupInfo& group, std::set<int>& entered);
    void FillFlat();
    void InsertOperator(HTREEITEM parent, strUserInfo* user);
    // Online operators, the page's own colleague and its members left out.
    bool IsListed(const strUserInfo& user) const;
    void OnTreeClick();
    void CheckDescendants(HTREEITEM item, bool check);
    void Choose(const strUserInfo& user, bool chosen);
    void ShowChosenNames();
    void Finish(bool confirm);

    CPaint m_painter;
    std::map<int, CString> m_chosenNames;
    CMyEdit m_editChosen;
    CTreeCtrl m_tree;
    CDefaultButton m_btnOk;
    CDefaultButton m_btnCancel;
    CDefaultButton m_btnMinimize;
    CDefaultButton m_btnMaximize;
    CDefaultButton m_btnClose;
    CTransparentStatic m_stcLabel;
};
