#pragma once
// What the two pages of the SMS window share: the background picture over
// the whole page, the marked spot that opens the page's information panel,
// Enter and Esc swallowed, the "关闭" button that closes the whole window,
// and the window's link, through which the page sends.
#include <memory>
#include <string>

#include "CBitmap.h"
#include "CDialog.h"
#include "sms/ClickSpot.h"
#include "sms/CSmsInfoDlg.h"

class CMsg;

class SmsPage : public CDialog {
public:
    static constexpr int IDC_CLOSE = 9072;
    static constexpr UINT CLOSE_DELAY_MS = 10;

    // Shows or hides the page's own controls; the buttons along the bottom stay.
    virtual void ShowControls(BOOL show) = 0;
    void OpenInfo();
    void CloseInfo();
    CSmsInfoDlg& Info() { return m_info; }

protected:
    // The text without blanks at either end.
    static std::wstring Trimmed(const CString& text);

    SmsPage(UINT templateId, CWnd* parent, const wchar_t* background, int infoKind, const CRect& infoSpot);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;

    // The SMS window's link, null when the page has no such parent.
    CMsg* Link() const;
    // A skinned box of the window, caption "Vekora", flags 0x30.
    void Warn(const CString& text);
    // A plain system box, empty caption, OK.
    void Tell(const CString& text);

private:
    const wchar_t* m_background;
    CBitmap m_bmpBackground;
    ClickSpot m_infoSpot;
    CSmsInfoDlg m_info;
};
