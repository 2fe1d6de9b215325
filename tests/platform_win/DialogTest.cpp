#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "CButton.h"
#include "CComboBox.h"
#include "CDialog.h"
#include "CEdit.h"
#include "DemoDialog.h"
#include "SystemMessageBox.h"
#include "WindowProbe.h"

namespace {

constexpr UINT IDD_PROBE = 9000;
constexpr int IDC_EDIT = 10, IDC_COMBO = 11, IDC_CHECK = 12, IDC_RADIO1 = 13, IDC_RADIO2 = 14, IDC_ADDRESS = 15;

const bool registered = DialogTemplates::Register(DialogTemplate{
    IDD_PROBE, 300, 200, WS_POPUP, 0, L"probe",
    {
        {IDC_EDIT, L"Edit", {10, 10, 200, 30}, ES_AUTOHSCROLL, L""},
        {IDC_COMBO, L"ComboBox", {10, 40, 200, 60}, CBS_DROPDOWNLIST, L""},
        {IDC_CHECK, L"Button", {10, 70, 200, 90}, BS_AUTOCHECKBOX, L"check"},
        {IDC_RADIO1, L"Button", {10, 100, 200, 120}, BS_AUTORADIOBUTTON | WS_GROUP, L"one"},
        {IDC_RADIO2, L"Button", {10, 130, 200, 150}, BS_AUTORADIOBUTTON, L"two"},
        {IDOK, L"Button", {210, 10, 290, 35}, BS_DEFPUSHBUTTON, L"OK"},
        {IDC_ADDRESS, L"ComboBox", {10, 160, 200, 180}, CBS_DROPDOWN, L""},
    }});

// Records the commands it gets and can end itself from a timer.
class ProbeDialog : public CDialog {
public:
    explicit ProbeDialog(CWnd* parent = nullptr) : CDialog(IDD_PROBE, parent) {}
    std::vector<std::pair<int, int>> commands;  // id, notification code
    UINT endOnTimer = 0;
    CEdit edit;
    CComboBox combo;
    CComboBox address;
    CButton check;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, IDC_EDIT, edit);
        DDX_Control(dx, IDC_COMBO, combo);
        DDX_Control(dx, IDC_ADDRESS, address);
        DDX_Control(dx, IDC_CHECK, check);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        combo.AddString(L"甲");
        combo.AddString(L"乙");
        if (endOnTimer) SetTimer(1, endOnTimer);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
    void OnTimer(UINT_PTR id) override {
        KillTimer(id);
        EndDialog(IDIGNORE);
    }
};

}  // namespace

TEST(DialogTest, ModalDialogEndedByItsTimerReturnsTheResult) {
    ProbeDialog dialog;
    dialog.endOnTimer = 30;
    EXPECT_EQ(dialog.DoModal(), IDIGNORE);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(DialogTest, ButtonClickReachesParentOnCommandWithItsId) {
    DemoDialog dialog;
    ASSERT_TRUE(dialog.Create(DemoDialog::IDD));
    dialog.ShowWindow(SW_SHOW);
    auto* button = dynamic_cast<CButton*>(dialog.GetDlgItem(IDOK));
    ASSERT_NE(button, nullptr);
    CRect rect;
    button->GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    WindowProbe::LeftClick(&dialog, rect.CenterPoint().x, rect.CenterPoint().y);
    EXPECT_EQ(dialog.lastCommandId, IDOK);
    EXPECT_FALSE(dialog.IsWindowVisible());
    dialog.DestroyWindow();
}

TEST(DialogTest, EnterAndEscapeBecomeOkAndCancel) {
    struct Case {
        Qt::Key key;
        int result;
    };
    for (const Case& c : {Case{Qt::Key_Return, IDOK}, Case{Qt::Key_Escape, IDCANCEL}}) {
        ProbeDialog dialog;
        ASSERT_TRUE(dialog.Create(IDD_PROBE));
        dialog.ShowWindow(SW_SHOW);
        dialog.edit.SetFocus();
        WindowProbe::Key(&dialog.edit, c.key);
        ASSERT_FALSE(dialog.commands.empty());
        EXPECT_EQ(dialog.commands.back().first, c.result) << "key " << c.key;
        dialog.DestroyWindow();
    }
}

TEST(DialogTest, ControlsNotifyForUserActionsAndBoundMembersSeeTheControls) {
    ProbeDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_PROBE));
    dialog.ShowWindow(SW_SHOW);
    dialog.combo.SetCurSel(1);
    EXPECT_EQ(dialog.combo.GetCurSel(), 1);
    dialog.edit.SetWindowText(L"客服");
    const std::vector<std::pair<int, int>> afterSetters = {{IDC_EDIT, EN_CHANGE}};
    EXPECT_EQ(dialog.commands, afterSetters);
    CString text;
    dialog.GetDlgItemText(IDC_EDIT, text);
    EXPECT_EQ(text.str(), L"客服");

    dialog.commands.clear();
    dialog.check.Click();
    EXPECT_EQ(dialog.check.GetCheck(), BST_CHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_CHECK), 1u);
    dynamic_cast<CButton*>(dialog.GetDlgItem(IDC_RADIO1))->Click();
    dynamic_cast<CButton*>(dialog.GetDlgItem(IDC_RADIO2))->Click();
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_RADIO1), 0u);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_RADIO2), 1u);
    const std::vector<std::pair<int, int>> clicks = {
        {IDC_CHECK, BN_CLICKED}, {IDC_RADIO1, BN_CLICKED}, {IDC_RADIO2, BN_CLICKED}};
    EXPECT_EQ(dialog.commands, clicks);
    dialog.DestroyWindow();
}

// A text too long for its box shows from its first character, as the
// system's edit shows it, not scrolled to its tail.
TEST(DialogTest, ANewTextShowsFromItsStart) {
    ProbeDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_PROBE));
    dialog.ShowWindow(SW_SHOW);
    const wchar_t* const address = L"http://127.0.0.1:18080/vekweb/update.asp?action=Auto&from=a-long-installed-version";
    dialog.edit.SetWindowText(address);
    int start = -1, end = -1;
    dialog.edit.GetSel(start, end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 0));
    dialog.address.SetWindowText(address);
    EXPECT_EQ(qobject_cast<QComboBox*>(dialog.address.GetWidget())->lineEdit()->cursorPosition(), 0);
    dialog.address.SetCurSel(dialog.address.AddString(address));
    EXPECT_EQ(qobject_cast<QComboBox*>(dialog.address.GetWidget())->lineEdit()->cursorPosition(), 0);
    dialog.DestroyWindow();
}

TEST(DialogTest, CaptionBandPressMovesTheWindow) {
    DemoDialog dialog;
    ASSERT_TRUE(dialog.Create(DemoDialog::IDD));
    dialog.MoveWindow(100, 100, 360, 220);
    dialog.ShowWindow(SW_SHOW);
    WindowProbe::LeftPress(&dialog, 50, 10);
    WindowProbe::MouseMoveTo(&dialog, 90, 40, Qt::LeftButton);
    WindowProbe::LeftRelease(&dialog, 90, 40);
    CRect rect;
    dialog.GetWindowRect(&rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(140, 130));

    // Below the band, a press is an ordinary click in the client area.
    WindowProbe::LeftPress(&dialog, 50, 150);
    WindowProbe::MouseMoveTo(&dialog, 90, 190, Qt::LeftButton);
    WindowProbe::LeftRelease(&dialog, 90, 190);
    dialog.GetWindowRect(&rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(140, 130));
    dialog.DestroyWindow();
}

TEST(DialogTest, MouseMessagesPassThePreTranslateWalkOnceAndCanBeTaken) {
    // Takes mouse moves over the greeting, as a window that sets its own
    // cursor there does; counts the presses it sees.
    struct Watcher : DemoDialog {
        int presses = 0, moves = 0;
        BOOL PreTranslateMessage(MSG* msg) override {
            if (msg->message == WM_LBUTTONDOWN) ++presses;
            if (msg->message == WM_MOUSEMOVE && msg->hwnd == GetDlgItem(IDC_GREETING)->m_hWnd) {
                ++moves;
                return TRUE;
            }
            return DemoDialog::PreTranslateMessage(msg);
        }
    } dialog;
    ASSERT_TRUE(dialog.Create(DemoDialog::IDD));
    dialog.ShowWindow(SW_SHOW);
    CRect greeting;
    dialog.GetDlgItem(DemoDialog::IDC_GREETING)->GetWindowRect(&greeting);
    dialog.ScreenToClient(&greeting);
    // The static ignores the press and Qt hands it on to the dialog: still one press.
    WindowProbe::LeftPress(&dialog, greeting.left + 2, greeting.top + 2);
    WindowProbe::LeftRelease(&dialog, greeting.left + 2, greeting.top + 2);
    EXPECT_EQ(dialog.presses, 1);
    WindowProbe::MouseMoveTo(&dialog, greeting.left + 3, greeting.top + 3, Qt::NoButton);
    EXPECT_EQ(dialog.moves, 1);
    dialog.DestroyWindow();
}

TEST(DialogTest, MessageBoxCanBeAnsweredAhead) {
    SystemMessageBox::AnswerNext(IDNO);
    EXPECT_EQ(AfxMessageBox(L"继续吗?", MB_YESNO), IDNO);
    EXPECT_EQ(SystemMessageBox::LastText().str(), L"继续吗?");
}
