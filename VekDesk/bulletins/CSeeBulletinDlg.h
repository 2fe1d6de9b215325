#pragma once
// The bulletin viewer (template 9045), "公告详细内容": one stored bulletin at
// a time, its sender, time and text; showing it marks it read. It steps
// through the bulletins its list showed when it opened, so one that arrives
// meanwhile does not move what "上一条" and "下一条" show.
#include <vector>

#include "CDefaultButton.h"
#include "CDialog.h"
#include "CMyEdit.h"
#include "CPaint.h"
#include "CTransparentStatic.h"

class CBulletinDlg;

class CSeeBulletinDlg : public CDialog {
public:
    enum { IDD = 9045 };
    enum Control : int {
        IDC_CLOSE = 9018,
        IDC_TIME = 9117,
        IDC_CONTENT = 9142,
        IDC_MINIMIZE = 9144,
        IDC_MAXIMIZE = 9145,
        IDC_TIME_LABEL = 9146,
        IDC_CONTENT_LABEL = 9147,
        IDC_SENDER = 9148,
        IDC_PREVIOUS = 9151,
        IDC_NEXT = 9152,
        IDC_LIST = 9237,
        IDC_SENDER_LABEL = 10013,
    };

    // The bulletin ids in list order and the one to show first.
    CSeeBulletinDlg(CBulletinDlg* owner, std::vector<int> bulletinIds, int position);

    void ShowBulletin();
    void MoveBulletin();
    int GetPosition() const { return m_nPosition; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    LRESULT OnNcHitTest(CPoint point) override;
    void PostNcDestroy() override { delete this; }

private:
    static CString SenderOf(int senderId);
    void Close();

    CBulletinDlg* m_pOwner;
    std::vector<int> m_ids;
    int m_nPosition;
    CPaint m_paint;
    CMyEdit m_editSender;
    CMyEdit m_editTime;
    CMyEdit m_editContent;
    CTransparentStatic m_stcSender;
    CTransparentStatic m_stcTime;
    CTransparentStatic m_stcContent;
    CDefaultButton m_btnPrevious;
    CDefaultButton m_btnNext;
    CDefaultButton m_btnList;
    CDefaultButton m_btnMinimize;
    CDefaultButton m_btnMaximize;
    CDefaultButton m_btnClose;
};
