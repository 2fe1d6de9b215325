#pragma once
// The publishing dialog (template 9046), "发布公告": a bulletin's text and its
// recipients, checked in a tree of the company's groups and colleagues. It
// belongs to the bulletin list, which stays disabled while it is open, and
// sends MSG_BULLETIN through the list's link.
#include <cstdint>
#include <map>
#include <string>

#include "CDefaultButton.h"
#include "CDialog.h"
#include "CMyEdit.h"
#include "CPaint.h"
#include "CTransparentStatic.h"
#include "CTreeCtrl.h"
#include "StoreRecords.h"

class CBulletinDlg;

class CNewBulletinDlg : public CDialog {
public:
    enum { IDD = 9046 };
    enum Control : int {
        IDC_CLOSE = 9018,
        IDC_CANCEL = 9090,
        IDC_CONTENT = 9142,
        IDC_MINIMIZE = 9144,
        IDC_MAXIMIZE = 9145,
        IDC_CONTENT_LABEL = 9147,
        IDC_TREE = 9152,
        IDC_RECIPIENTS = 9154,
        IDC_PUBLISH = 9155,
        IDC_SEND_TO_LABEL = 10013,
    };
    static constexpr int MAX_TEXT = 600;  // GBK bytes

    explicit CNewBulletinDlg(CBulletinDlg* owner);

    void LoadRecipientTree();
    void OnTreeCheck();
    // Checks the group of that name, and everything below it.
    void PreselectRecipient(const std::wstring& name);
    void PublishBulletin();

    const std::map<std::int32_t, std::wstring>& Recipients() const { return m_recipients; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    LRESULT OnNcHitTest(CPoint point) override;
    void PostNcDestroy() override { delete this; }

private:
    void SkinControls();
    void AddGroup(HTREEITEM parent, const strCompanyGroupInfo& group, std::map<std::int32_t, bool>& placed);
    void InsertColleague(HTREEITEM parent, strUserInfo* colleague);
    // Gives the item and everything below it the state; with `itself` the
    // item's own check box too (a click toggles it on its own).
    void CheckBranch(HTREEITEM item, bool checked, bool itself);
    HTREEITEM FindGroup(HTREEITEM first, const std::wstring& name) const;
    void ShowRecipients();
    void Close();
    void Warn(const CString& text);

    CBulletinDlg* m_pOwner;
    CPaint m_paint;
    CMyEdit m_editRecipients;
    CMyEdit m_editContent;
    CTreeCtrl m_tree;
    CDefaultButton m_btnPublish;
    CDefaultButton m_btnCancel;
    CDefaultButton m_btnMinimize;
    CDefaultButton m_btnMaximize;
    CDefaultButton m_btnClose;
    CTransparentStatic m_stcSendTo;
    CTransparentStatic m_stcContent;
    std::map<std::int32_t, std::wstring> m_recipients;
};
