/*
 * Base of the SMS pages. It paints the stored bitmap over the page and opens the information panel
 * on a click inside the spot, hiding the page's controls meanwhile. It closes the whole window
 * through a timer on the parent.
 */
#include "sms/SmsPage.h"

#include "CMsg.h"
#include "common/ShowSkinMessageBox.h"
#include "common/ToolWindow.h"
#include "CPaintDC.h"

std::wstring SmsPage::Trimmed(const CString& text) {
    CString trimmed = text;
    trimmed.Trim();
    return trimmed.str();
}

SmsPage::SmsPage(UINT templateId, CWnd* parent, const wchar_t* background, int infoKind, const CRect& infoSpot)
    : CDialog(templateId, parent), m_background(background), m_infoSpot(infoSpot), m_info(this, infoKind) {}

BOOL SmsPage::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bmpBackground.LoadFromFile(m_background);
    // The panel is a child of the page and starts hidden; OpenInfo and CloseInfo only toggle it
    // against the page's controls.
    m_info.Create(CSmsInfoDlg::IDD, this);
    m_info.ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL SmsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case IDOK:
        // Swallowing these keeps Enter and Esc from ending the page dialog.
        case IDCANCEL: return TRUE;
        case IDC_CLOSE:
            // The parent's timer does the closing 10 ms later, outside this command.
            if (CWnd* window = GetParent()) window->SetTimer(ToolWindow::TIMER_CLOSE, CLOSE_DELAY_MS);
            return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}

LRESULT SmsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            CPaintDC dc(this);
            dc.DrawBitmap(m_bmpBackground, 0, 0);
            return 0;
        }
        // WM_PAINT covers the whole page with the bitmap, so erasing is skipped.
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN:
            if (m_infoSpot.Contains(CPoint(lParam))) OpenInfo();
            return 0;
        default: return CDialog::WindowProc(message, wParam, lParam);
    }
}

BOOL SmsPage::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
    // Over a control, ShowCursor returns false and the default cursor handling runs.
    return m_infoSpot.ShowCursor(*this, window) ? TRUE : CDialog::OnSetCursor(window, hitTest, message);
}

void SmsPage::OpenInfo() {
    ShowControls(FALSE);
    m_info.ShowWindow(SW_SHOW);
}

void SmsPage::CloseInfo() {
    ShowControls(TRUE);
    m_info.ShowWindow(SW_HIDE);
}

CMsg* SmsPage::Link() const { return dynamic_cast<CMsg*>(GetParent()); }

void SmsPage::Warn(const CString& text) {
    ShowSkinMessageBox(GetParent() ? GetParent()->m_hWnd : m_hWnd, text, L"Vekora", MB_OK | MB_ICONEXCLAMATION, 0);
}

void SmsPage::Tell(const CString& text) { MessageBox(text.GetString(), L"", MB_OK); }
