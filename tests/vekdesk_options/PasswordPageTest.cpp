/*
 * Tests the options window's password page from end to end. Each test opens the window, fills the
 * old, new and repeated fields, and presses save. It then checks the frame sent to the server, the
 * boxes shown, the stored logon password and the link's password. Expected values go through
 * StoredForm, so comparisons are made on the encrypted form that store and link hold. The accepted
 * path shows the order the page keeps: the fields empty at once, the store changes only after the
 * server's answer, and a window closed early stays alive, hidden, until that answer or its wait
 * timer.
 */
#include <QLineEdit>

#include "CMsgProc.h"
#include "EventWait.h"
#include "CUtility.h"
#include "MsgCodes.h"
#include "options/CPwdSetDlg.h"
#include "OptionsFixture.h"

namespace {

// Encrypts the by-value copy through its buffer and returns it, giving the form the store and the
// link hold for that password.
std::string StoredForm(std::string password) {
    CUtility::Instance()->EncryptString(password.data());
    return password;
}

class PasswordPageTest : public OptionsTest {
protected:
    CPwdSetDlg* Page() { return window->m_pPwdSetDlg; }
    // Through the fields' widgets, so a pasted NUL stays in the text.
    void Put(int id, const std::wstring& text) {
        // A failed ASSERT_NE in this void helper returns only from Put; the calling test goes on.
        auto* field = qobject_cast<QLineEdit*>(Page()->GetDlgItem(id)->GetWidget());
        ASSERT_NE(field, nullptr);
        // The explicit length keeps characters after an embedded NUL, which the Separator case
        // needs.
        field->setText(QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size())));
    }
    // The page's input checks run inside the save command, so any refusing box has appeared by the
    // time Change returns.
    void Change(const std::wstring& old, const std::wstring& fresh, const std::wstring& again) {
        Put(CPwdSetDlg::IDC_OLD, old);
        Put(CPwdSetDlg::IDC_NEW, fresh);
        Put(CPwdSetDlg::IDC_AGAIN, again);
        Command(Page(), OptionsPage::IDC_SAVE);
    }
    // Already encrypted, so it is compared with StoredForm and not with the plain text.
    std::string LogonPassword() { return store().GetLogonInfo()->password; }
    std::string LinkPassword() {
        // The zeroed buffer gives a NUL-terminated result even if GetPwd writes fewer bytes.
        char password[1024] = {};
        link.Link().GetPwd(password, sizeof password);
        return password;
    }
};

// Accepted: the logon identity and the link take the new password, and a
// real logon with it succeeds while the old one is refused.
TEST_F(PasswordPageTest, AcceptedChangeIsTheNextLogonsPassword) {
    ASSERT_NE(Open(3), nullptr);
    Change(L"1234", L" new pw ", L" new pw ");
    // The frame is the stored old password, one NUL byte, then the stored new one; the new
    // password keeps its leading and trailing blanks.
    EXPECT_EQ(AwaitSent(MSG_SET_PWD), StoredForm("1234") + '\0' + StoredForm(" new pw "));
    for (int id : {CPwdSetDlg::IDC_OLD, CPwdSetDlg::IDC_NEW, CPwdSetDlg::IDC_AGAIN})
        EXPECT_EQ(Text(Page(), id), CString(L""));
    EXPECT_EQ(LogonPassword(), StoredForm("1234"));  // not before the server's answer
    EXPECT_EQ(AwaitBox(), CString(L"修改成功！"));
    EXPECT_EQ(LogonPassword(), StoredForm(" new pw "));
    // An accepted change also sets remember on the logon info.
    EXPECT_TRUE(store().GetLogonInfo()->remember);
    EXPECT_EQ(LinkPassword(), StoredForm(" new pw "));

    // Real logons against the test server show that the server now holds the new password and
    // refuses the old one.
    TestOperator withOld(kOwnId, "1234");
    EXPECT_FALSE(withOld.LogOn(server.TcpPort()));
    TestOperator withNew(kOwnId, " new pw ");
    EXPECT_TRUE(withNew.LogOn(server.TcpPort()));
}

// Closed before the answer came, the window waits for it out of sight, so
// the next logon still gets the password the server holds.
TEST_F(PasswordPageTest, ClosedBeforeTheAnswerTheWindowWaitsForIt) {
    ASSERT_NE(Open(3), nullptr);
    Change(L"1234", L"abcd", L"abcd");
    AwaitSent(MSG_SET_PWD);
    // Cancel followed by the close timer is how the window closes; the pending request keeps it
    // alive but hidden.
    Command(Page(), OptionsPage::IDC_CANCEL);
    window->SendMessage(WM_TIMER, ToolWindow::TIMER_CLOSE);
    ASSERT_TRUE(IsWindow(windowHandle));
    EXPECT_FALSE(window->IsWindowVisible());
    // Only the password-wait timer is left, at 30000, and it bounds how long the hidden window
    // waits.
    EXPECT_EQ(window->GetActiveTimers(), (std::map<UINT_PTR, UINT>{{CSetSystemDlg::TIMER_PASSWORD_WAIT, 30000}}));
    EXPECT_EQ(AwaitBox(), CString(L"修改成功！"));
    EXPECT_EQ(LinkPassword(), StoredForm("abcd"));
    // Once the answer is handled, the window destroys itself later, hence the wait.
    ASSERT_TRUE(EventWait::Until([&] { return !IsWindow(windowHandle); }));
}

// Opened again while it waits, it stays; without an answer it closes when the wait ends.
TEST_F(PasswordPageTest, WaitingWindowOpenedAgainStaysOrClosesAfterTheWait) {
    ASSERT_NE(Open(3), nullptr);
    Change(L"1234", L"abcd", L"abcd");
    window->SendMessage(WM_TIMER, ToolWindow::TIMER_CLOSE);
    // Opening again reuses the hidden window, shows it and stops the wait timer.
    EXPECT_EQ(Open(0), window);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_TRUE(window->GetActiveTimers().empty());
    window->SendMessage(WM_TIMER, ToolWindow::TIMER_CLOSE);
    // Firing the wait timer by hand stands in for the wait running out. The window is destroyed at
    // once, and the stored password stays the old one.
    window->SendMessage(WM_TIMER, CSetSystemDlg::TIMER_PASSWORD_WAIT);
    EXPECT_FALSE(IsWindow(windowHandle));
    EXPECT_EQ(LogonPassword(), StoredForm("1234"));
}

// A wrong old password gets its own box and changes neither store, link nor what the server
// accepts.
TEST_F(PasswordPageTest, WrongOldPasswordKeepsTheOldOneEverywhere) {
    ASSERT_NE(Open(3), nullptr);
    Change(L"9999", L"abcd", L"abcd");
    EXPECT_EQ(AwaitBox(), CString(L"旧密码错误！"));
    EXPECT_EQ(LogonPassword(), StoredForm("1234"));
    EXPECT_EQ(LinkPassword(), StoredForm("1234"));
    TestOperator withOld(kOwnId, "1234");
    EXPECT_TRUE(withOld.LogOn(server.TcpPort()));
}

TEST_F(PasswordPageTest, RefusedChangeKeepsTheOldOne) {
    // The server is set to refuse the change, so the page shows the failure box and the stored
    // password stays.
    ASSERT_TRUE(server.Refuse(MSG_SET_PWD, true));
    ASSERT_NE(Open(3), nullptr);
    Change(L"1234", L"abcd", L"abcd");
    EXPECT_EQ(AwaitBox(), CString(L"修改失败"));
    EXPECT_EQ(LogonPassword(), StoredForm("1234"));
    TestOperator withOld(kOwnId, "1234");
    EXPECT_TRUE(withOld.LogOn(server.TcpPort()));
}

// One input check: a test name, the three field texts and the box expected.
struct PasswordCase {
    const char* name;
    std::wstring old, fresh, again;
    const wchar_t* message;  // nullptr: sent
};

class PasswordCheckTest : public PasswordPageTest, public testing::WithParamInterface<PasswordCase> {};

TEST_P(PasswordCheckTest, RefusedInputSendsNothing) {
    const PasswordCase& c = GetParam();
    ASSERT_NE(Open(3), nullptr);
    // Answers the next skinned box so that a refusing check completes inside the save command.
    CMsgDlg::AnswerNext(IDOK);
    Change(c.old, c.fresh, c.again);
    const std::vector<CMsgDlg::ShownBox> shown = CMsgDlg::TakeAnsweredBoxes();
    if (!c.message) {
        EXPECT_TRUE(shown.empty());
        EXPECT_FALSE(AwaitSent(MSG_SET_PWD).empty());
        return;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, CString(c.message));
    EXPECT_EQ(shown[0].flags, 0xF0u);
    // The refused input stays in the new-password field.
    EXPECT_EQ(Text(Page(), CPwdSetDlg::IDC_NEW), CString(c.fresh.c_str()));
    EXPECT_TRUE(NothingSent(MSG_SET_PWD));
}

// Sixteen characters is the longest accepted, and the limit counts characters, so sixteen Chinese
// characters pass too. The comparison is exact, so a case change or a trailing blank makes the
// entries differ. An embedded NUL in the old password is refused.
INSTANTIATE_TEST_SUITE_P(
    Checks, PasswordCheckTest,
    testing::Values(PasswordCase{"EmptyOld", L"", L"a", L"a", L"密码不能为空！"},
                    PasswordCase{"EmptyAgain", L"1234", L"a", L"", L"密码不能为空！"},
                    PasswordCase{"Sixteen", L"1234", std::wstring(16, L'p'), std::wstring(16, L'p'), nullptr},
                    PasswordCase{"Seventeen", L"1234", std::wstring(17, L'p'), std::wstring(17, L'p'),
                                 L"密码输入过长，最多只能16位！"},
                    PasswordCase{"SixteenChineseCharacters", L"1234", std::wstring(16, L'密'), std::wstring(16, L'密'),
                                 nullptr},
                    PasswordCase{"CaseDiffers", L"1234", L"Abc", L"abc", L"两次密码不一致！"},
                    PasswordCase{"BlankDiffers", L"1234", L"abc ", L"abc", L"两次密码不一致！"},
                    PasswordCase{"Separator", std::wstring(L"12\0" L"34", 5), L"abc", L"abc", L"密码输入非法！"}),
    [](const testing::TestParamInfo<PasswordCase>& info) { return std::string(info.param.name); });

}  // namespace
