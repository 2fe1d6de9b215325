/*
 * A dialog that paints its own white client area and a caption band taken from a skin bitmap. Its
 * top strip can be dragged like a title bar. It counts the commands it receives. Its control
 * layout is registered as a template during static initialisation.
 */
#include "DemoDialog.h"

#include "CPaintDC.h"

namespace {
// The namespace-scope bool makes registration run before main. The control ids match the constants
// in the header.
const bool registered = DialogTemplates::Register(DialogTemplate{
    DemoDialog::IDD, 360, 220, WS_POPUP, 0, L"Vek desk",
    {
        {DemoDialog::IDC_GREETING, L"Static", {24, 48, 336, 72}, SS_LEFT, L"欢迎使用 Vek 客服系统"},
        {DemoDialog::IDC_NAME, L"Edit", {24, 90, 336, 114}, WS_BORDER | ES_AUTOHSCROLL, L"访客 0001"},
        {IDOK, L"Button", {144, 160, 216, 186}, BS_DEFPUSHBUTTON, L"确定"},
    }});
}  // namespace

DemoDialog::DemoDialog(CWnd* parent) : CDialog(IDD, parent) {}

BOOL DemoDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    background_.LoadFromFile(L"Skin\\Default\\BK_Window.bmp");
    font_.CreatePointFont(90, L"宋体");
    GetDlgItem(IDC_GREETING)->SetFont(&font_);
    return TRUE;
}

BOOL DemoDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The count and the last command id are updated before the base class handles the command, so
    // an IDOK that closes the dialog is counted too.
    ++commands;
    lastCommandId = LOWORD(wParam);
    return CDialog::OnCommand(wParam, lParam);
}

void DemoDialog::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    const CSize size = background_.GetSize();
    // Only the bitmap's top 28 rows are stretched across the client width. Nothing is drawn if the
    // bitmap did not load and its width is 0.
    if (size.cx > 0) dc.DrawBitmap(background_, CRect(0, 0, client.Width(), 28), CRect(0, 0, size.cx, 28));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    CString title;
    GetWindowText(title);
    dc.TextOut(8, 6, title);
}

// Returning TRUE without erasing is enough, because OnPaint fills the whole client area.
BOOL DemoDialog::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT DemoDialog::OnNcHitTest(CPoint point) {
    CRect window;
    GetWindowRect(&window);
    // Points in the top 28 pixels report HTCAPTION, so dragging there moves the window. This
    // matches the 28-pixel painted band.
    return point.y < window.top + 28 ? HTCAPTION : CDialog::OnNcHitTest(point);
}
