#pragma once
// The information panel of an SMS page (template 9043): a picture over the
// whole page, shown by a click on the page's marked spot and hidden again by
// a click on its own close spot.
#include "CBitmap.h"
#include "CDialog.h"
#include "sms/ClickSpot.h"

class SmsPage;

class CSmsInfoDlg : public CDialog {
public:
    enum { IDD = 9043 };
    // 1 on the send page, 2 on the settings page.
    enum Kind : int { SEND = 1, SETTINGS = 2 };

    CSmsInfoDlg(SmsPage* page, int kind);

    int GetKind() const { return m_nKind; }
    static const CRect& CloseSpot();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;

private:
    SmsPage* m_pPage;
    int m_nKind;
    CBitmap m_bmpInfo;
    ClickSpot m_closeSpot;
};
