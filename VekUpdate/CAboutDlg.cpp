/*
 * Builds the About box from an in-code template that is registered during static initialisation,
 * before any dialog opens. The icon control is bound through data exchange and filled from an
 * embedded bitmap when the box opens; the maker line carries the build date through __DATE__.
 */
#include "CAboutDlg.h"

#include "DialogUnits.h"

namespace {

// The program icon, also embedded as a bitmap so a picture control shows it.
constexpr UINT IDB_PROGRAM_ICON = 128;

const bool aboutDlgRegistered = DialogTemplates::Register(DialogTemplate{
    CAboutDlg::IDD, 352, 89, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER, 0, L"关于",
    {
        ControlTemplate{CAboutDlg::IDC_ICON, L"Static", FromDialogUnits(11, 14, 21, 20), SS_BITMAP, L""},
        ControlTemplate{CAboutDlg::IDC_TITLE, L"Static", FromDialogUnits(40, 14, 119, 8), SS_LEFT | SS_NOPREFIX,
                        L"自动更新程序 3.0"},
        ControlTemplate{CAboutDlg::IDC_MAKER, L"Static", FromDialogUnits(40, 26, 119, 8), SS_LEFT,
                        L"Vekora 出品，构建于 " __DATE__},
        ControlTemplate{IDOK, L"Button", FromDialogUnits(178, 7, 50, 16), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP,
                        L"确定"},
    }});

}  // namespace

CAboutDlg::CAboutDlg() : CDialog(IDD) {}

void CAboutDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ICON, m_icon);
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // When the bitmap cannot be loaded, the picture control stays empty.
    if (m_iconPicture.LoadBitmap(IDB_PROGRAM_ICON)) m_icon.SetBitmap(m_iconPicture);
    return TRUE;
}
