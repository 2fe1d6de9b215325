#include "common/ToolWindow.h"

#include "CMsgProc.h"
#include "common/CaptionHitTest.h"
#include "common/DialogButtons.h"
#include "CPaintDC.h"
#include "DialogTemplate.h"

namespace {

constexpr UINT kToolWindowCloseDelayMs = 20;

}  // namespace

bool ToolWindow::RegisterTemplate(UINT templateId, int width, int height, const wchar_t* caption) {
    return DialogTemplates::Register(DialogTemplate{
        templateId, width, height, WS_POPUP | DS_CENTER, 0, caption,
        {{IDC_CLOSE, L"Button", {width - 20, 8, width - 8, 19}, WS_VISIBLE | BS_PUSHBUTTON, L""}}});
}

ToolWindow::ToolWindow(UINT templateId, UINT openMessage, int closeId)
    : CDialog(templateId, nullptr), openMessage_(openMessage), closeId_(closeId) {}

ToolWindow::~ToolWindow() { CMsgProc::Instance()->EraseMsgThis(this); }

bool ToolWindow::CreateOnDesktop() {
    if (!Create(m_nIDTemplate, nullptr)) return false;
    ShowWindow(SW_SHOW);
    return true;
}

bool ToolWindow::OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != openMessage_ || !GetSafeHwnd()) return false;
    ShowWindow(SW_RESTORE);
    SetForegroundWindow();
    OnOpenAgain(wParam, lParam);
    return true;
}

BOOL ToolWindow::OnInitDialog() {
    CDialog::OnInitDialog();
    paint_.SetDlgMode(this);
    paint_.SetFrameBitmap(L"Skin\\Default\\BK_Window.bmp");
    CRect client;
    GetClientRect(&client);
    closeButton_.SubclassDlgItem(closeId_, this);
    closeButton_.SetSkin(L"butClose");
    closeButton_.SetToolTipText(L"关闭");
    closeButton_.MoveWindow(client.Width() - 20, 8, 12, 11);
    CMsgProc::Instance()->PushMsgThis(this);
    return TRUE;
}

void ToolWindow::PlaceTitleButtons(CDefaultButton& minimize, CDefaultButton& maximize) {
    CRect client;
    GetClientRect(&client);
    DialogButtons::LayCaptionButtons(client.Width(), minimize, maximize, closeButton_);
}

BOOL ToolWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != closeId_) return CDialog::OnCommand(wParam, lParam);
    StartClosing();
    return TRUE;
}

void ToolWindow::StartClosing() { SetTimer(TIMER_CLOSE, kToolWindowCloseDelayMs); }

LRESULT ToolWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        StartClosing();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void ToolWindow::OnTimer(UINT_PTR id) {
    if (id != TIMER_CLOSE) return CDialog::OnTimer(id);
    KillTimer(TIMER_CLOSE);
    DestroyWindow();
}

void ToolWindow::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    paint_.DrawWindowBitmap(&dc, client);
    paint_.DrawTitleText(&dc, this);
    PaintContent(dc);
}

LRESULT ToolWindow::OnNcHitTest(CPoint point) {
    return CaptionHitTest::IsInCaption(*this, point) ? HTCAPTION : CDialog::OnNcHitTest(point);
}

void ToolWindow::PostNcDestroy() { delete this; }
