#include "SkinTestDialog.h"

#include "CPaintDC.h"

namespace {

const bool registered = DialogTemplates::Register(DialogTemplate{
    SkinTestDialog::IDD, 300, 100, WS_POPUP, 0, L"skinned controls",
    {
        {SkinTestDialog::IDC_PUSH, L"Button", {10, 10, 82, 36}, BS_PUSHBUTTON, L""},
        {SkinTestDialog::IDC_CHECK, L"Button", {10, 50, 23, 63}, BS_AUTOCHECKBOX, L""},
        {SkinTestDialog::IDC_LABEL, L"Static", {100, 10, 200, 30}, SS_LEFT, L"标签"},
        {SkinTestDialog::IDC_COMBO, L"ComboBox", {100, 40, 226, 59}, CBS_DROPDOWNLIST, L""},
        {SkinTestDialog::IDC_EDIT, L"Edit", {100, 70, 240, 89}, ES_AUTOHSCROLL, L""},
    }});

}  // namespace

void SkinTestDialog::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_PUSH, push);
    DDX_Control(dx, IDC_CHECK, check);
    DDX_Control(dx, IDC_LABEL, label);
    DDX_Control(dx, IDC_COMBO, combo);
    DDX_Control(dx, IDC_EDIT, edit);
}

BOOL SkinTestDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return CDialog::OnCommand(wParam, lParam);
}

void SkinTestDialog::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GROUND);
}
