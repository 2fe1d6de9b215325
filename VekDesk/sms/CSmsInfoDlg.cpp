/*
 * A child dialog that paints one bitmap from the skin folder at the panel's full size. A click on
 * the close spot asks its page, through CloseInfo, to hide it. Its template and size are
 * registered at start-up.
 */
#include "sms/CSmsInfoDlg.h"

#include "CPaintDC.h"
#include "DialogTemplate.h"
#include "sms/SmsPage.h"

namespace {

constexpr int kSmsInfoWidth = 560;
constexpr int kSmsInfoHeight = 302;

const bool registeredCSmsInfoDlg =
    DialogTemplates::Register(DialogTemplate{CSmsInfoDlg::IDD, kSmsInfoWidth, kSmsInfoHeight, WS_CHILD, 0, L"", {}});

}  // namespace

CSmsInfoDlg::CSmsInfoDlg(SmsPage* page, int kind)
    : CDialog(IDD, page), m_pPage(page), m_nKind(kind), m_closeSpot(CloseSpot()) {}

const CRect& CSmsInfoDlg::CloseSpot() {
    // The close spot in client coordinates; every panel shares it.
    static const CRect spot(512, 10, 547, 20);
    return spot;
}

BOOL CSmsInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bmpInfo.LoadFromFile(L"Skin\\Default\\BK_SmsInfo.bmp");
    SetWindowPos(nullptr, 0, 0, kSmsInfoWidth, kSmsInfoHeight, SWP_NOZORDER);
    return TRUE;
}

LRESULT CSmsInfoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            CPaintDC dc(this);
            dc.DrawBitmap(m_bmpInfo, 0, 0);
            return 0;
        }
        // WM_PAINT draws the bitmap, so the background is not erased.
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN:
            if (m_closeSpot.Contains(CPoint(lParam))) m_pPage->CloseInfo();
            return 0;
        default: return CDialog::WindowProc(message, wParam, lParam);
    }
}

BOOL CSmsInfoDlg::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
    // Over the close spot, the spot sets the cursor; elsewhere the dialog's default applies.
    return m_closeSpot.ShowCursor(*this, window) ? TRUE : CDialog::OnSetCursor(window, hitTest, message);
}
