// The login window driven as an operator would: typing and picking user ids,
// the check boxes, the proxy panel, auto-login and OK.
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <fstream>
#include <functional>

#include "CButton.h"
#include "CComboBox.h"
#include "CData.h"
#include "CEdit.h"
#include "CInfoMgr.h"
#include "CLoginDlg.h"
#include "CUtility.h"
#include "GateTest.h"
#include "LoginDbFile.h"
#include "LoginMessages.h"
#include "SystemMessageBox.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

namespace {

// The host window: keeps what WM_STATE_TEXT told it.
class RecordingHost : public CWnd {
public:
    std::vector<std::pair<WPARAM, CString>> stateTexts;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_STATE_TEXT) return CWnd::WindowProc(message, wParam, lParam);
        stateTexts.emplace_back(wParam, *reinterpret_cast<const CString*>(lParam));
        return 0;
    }
};

std::string Gbk(const wchar_t* text) { return CUtility::Instance()->WToC(text); }

class LoginDlgTest : public GateTest {
protected:
    void SetUp() override {
        GateTest::SetUp();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        dialog.m_pData = &link;
        dialog.m_pMainWnd = &host;
    }
    void TearDown() override {
        if (dialog.m_hWnd) dialog.DestroyWindow();
        host.DestroyWindow();
        GateTest::TearDown();
    }
    void Open() {
        ASSERT_TRUE(dialog.Create(CLoginDlg::IDD));
        dialog.ShowWindow(SW_SHOW);
    }
    void Remember(int userId, const char* clearPassword) {
        LoginDbFile::Execute("CREATE TABLE users(userid INTEGER NOT NULL PRIMARY KEY, pwd LONGCHAR)");
        LoginDbFile::InsertRow(userId, LoginDbFile::Stored(clearPassword).c_str());
    }
    static void SetAutoLogin(int value) {
        std::ofstream(TestProgramFolder::Path() / "VekClient.ini") << "[User]\nAutoLogin=" << value << "\n";
    }

    template <class Control>
    Control& Item(int id) {
        return *static_cast<Control*>(dialog.GetDlgItem(id));
    }
    CString Text(int id) {
        CString text;
        dialog.GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    bool Checked(int id) { return Item<CButton>(id).GetCheck() == BST_CHECKED; }
    void Click(int id) {
        CRect rect;
        dialog.GetDlgItem(id)->GetClientRect(&rect);
        WindowProbe::LeftClick(dialog.GetDlgItem(id), rect.Width() / 2, rect.Height() / 2);
    }
    QComboBox* Combo(int id) { return qobject_cast<QComboBox*>(dialog.GetDlgItem(id)->GetWidget()); }
    void Pick(int id, int index) { Combo(id)->setCurrentIndex(index); }
    void TypeUser(const QString& characters) {
        for (const QChar character : characters) Combo(CLoginDlg::IDC_NAME_COMBO)->lineEdit()->insert(character);
    }
    void ClearUser() {
        Combo(CLoginDlg::IDC_NAME_COMBO)->lineEdit()->selectAll();
        Combo(CLoginDlg::IDC_NAME_COMBO)->lineEdit()->del();
    }
    int WindowHeight() {
        CRect rect;
        dialog.GetWindowRect(&rect);
        return rect.Height();
    }

    CData link;
    RecordingHost host;
    CLoginDlg dialog;
};

TEST_F(LoginDlgTest, FirstStartOffersNoUsersAndShowsTheLinksUserId) {
    link.SetUserId(1001);
    Open();
    EXPECT_EQ(Item<CComboBox>(CLoginDlg::IDC_NAME_COMBO).GetCount(), 0);
    EXPECT_EQ(Text(CLoginDlg::IDC_NAME_COMBO), CString(L"1001"));
    EXPECT_EQ(Text(CLoginDlg::IDC_PASSWORD), CString(L""));
    EXPECT_FALSE(Checked(CLoginDlg::IDC_REMEMBER_CHECK));
    EXPECT_EQ(dialog.GetActiveTimers(), (std::map<UINT_PTR, UINT>{{CLoginDlg::TIMER_AUTO_LOGIN, 100}}));
    EXPECT_EQ(LoginDbFile::Mode(), 0600u);
}

TEST_F(LoginDlgTest, TheLinksRememberedUserIsSelectedWithItsPassword) {
    Remember(1002, "two2");
    Remember(1001, "one1");
    link.SetUserId(1002);
    Open();
    CString first;
    Item<CComboBox>(CLoginDlg::IDC_NAME_COMBO).GetLBText(0, first);
    EXPECT_EQ(first, CString(L"1001"));
    EXPECT_EQ(Item<CComboBox>(CLoginDlg::IDC_NAME_COMBO).GetCurSel(), 1);
    EXPECT_EQ(Text(CLoginDlg::IDC_PASSWORD), CString(L"two2"));
    EXPECT_TRUE(Checked(CLoginDlg::IDC_REMEMBER_CHECK));
}

TEST_F(LoginDlgTest, PickingAUserFillsOrClearsThePassword) {
    Remember(1001, "one1");
    LoginDbFile::InsertRow(1002, "");
    link.SetUserId(1003);
    Open();
    Pick(CLoginDlg::IDC_NAME_COMBO, 0);
    EXPECT_EQ(Text(CLoginDlg::IDC_PASSWORD), CString(L"one1"));
    EXPECT_TRUE(Checked(CLoginDlg::IDC_REMEMBER_CHECK));
    Pick(CLoginDlg::IDC_NAME_COMBO, 1);
    EXPECT_EQ(Text(CLoginDlg::IDC_PASSWORD), CString(L""));
    EXPECT_FALSE(Checked(CLoginDlg::IDC_REMEMBER_CHECK));
}

TEST_F(LoginDlgTest, TypingFillsThePasswordWhileTheTextIsARememberedUser) {
    Remember(1001, "one1");
    link.SetUserId(7);
    Open();
    ClearUser();
    TypeUser("100");
    EXPECT_EQ(Text(CLoginDlg::IDC_PASSWORD), CString(L""));
    TypeUser("1");
    EXPECT_EQ(Text(CLoginDlg::IDC_PASSWORD), CString(L"one1"));
    EXPECT_TRUE(Checked(CLoginDlg::IDC_REMEMBER_CHECK));
    TypeUser("1");
    EXPECT_EQ(Text(CLoginDlg::IDC_PASSWORD), CString(L""));
    EXPECT_FALSE(Checked(CLoginDlg::IDC_REMEMBER_CHECK));
}

TEST_F(LoginDlgTest, PickingTheEntryTheBoxAlreadyShowsChangesNothing) {
    Remember(1001, "one1");
    link.SetUserId(7);
    Open();
    ClearUser();
    TypeUser("1001");
    Item<CEdit>(CLoginDlg::IDC_PASSWORD).SetWindowText(L"typed");
    Pick(CLoginDlg::IDC_NAME_COMBO, 0);
    EXPECT_EQ(Text(CLoginDlg::IDC_PASSWORD), CString(L"typed"));
}

TEST_F(LoginDlgTest, OkHandsTheLogonToTheLinkTheStoreAndTheHostAndEndsWithIdOk) {
    QTimer::singleShot(0, [&] {
        Item<CComboBox>(CLoginDlg::IDC_NAME_COMBO).SetWindowText(L"12ab");
        Item<CEdit>(CLoginDlg::IDC_PASSWORD).SetWindowText(L"pass中");
        Click(CLoginDlg::IDC_REMEMBER_CHECK);
        Click(CLoginDlg::IDC_LOGIN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);

    const std::string stored = LoginDbFile::Stored(Gbk(L"pass中"));
    EXPECT_EQ(link.GetUserId(), 12);
    char password[1024] = {};
    link.GetPwd(password, sizeof password);
    EXPECT_EQ(std::string(password), stored);
    EXPECT_EQ(LoginDbFile::Pwd(12), stored);
    const strLogonInfo* logon = CInfoMgr::Instance()->GetLogonInfo();
    ASSERT_NE(logon, nullptr);
    EXPECT_EQ(logon->userId, 12);
    EXPECT_EQ(std::string(logon->password), stored);
    EXPECT_TRUE(logon->remember);
    ASSERT_EQ(host.stateTexts.size(), 1u);
    EXPECT_EQ(host.stateTexts[0].first, 0u);
    EXPECT_EQ(host.stateTexts[0].second, CString(L"Vek登录中..."));
}

TEST_F(LoginDlgTest, ACloseButtonPressEndsWithIdCancel) {
    QTimer::singleShot(0, [&] { Click(CLoginDlg::IDC_CLOSE_BUTTON); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(host.stateTexts.empty());
}

TEST_F(LoginDlgTest, AUserTextWithoutLeadingDigitsLogsOnAsZero) {
    Open();
    Item<CComboBox>(CLoginDlg::IDC_NAME_COMBO).SetWindowText(L"ab12");
    Item<CEdit>(CLoginDlg::IDC_PASSWORD).SetWindowText(L"x");
    Click(CLoginDlg::IDC_LOGIN);
    EXPECT_EQ(link.GetUserId(), 0);
    EXPECT_EQ(LoginDbFile::Pwd(0), "");
}

TEST_F(LoginDlgTest, APasswordLongerThan1023BytesIsCut) {
    Open();
    Item<CEdit>(CLoginDlg::IDC_PASSWORD).SetWindowText(std::wstring(1500, L'a').c_str());
    Click(CLoginDlg::IDC_LOGIN);
    char password[1024] = {};
    link.GetPwd(password, sizeof password);
    EXPECT_EQ(std::string(password), LoginDbFile::Stored(std::string(1023, 'a')));
}

struct RememberCase {
    const char* name;
    const char* rememberedBefore;  // null: no row
    bool tick;
    bool storesPassword;
};

void PrintTo(const RememberCase& c, std::ostream* out) { *out << c.name; }

const RememberCase REMEMBER_CASES[] = {
    {"NewUserRemembered", nullptr, true, true},
    {"NewUserNotRemembered", nullptr, false, false},
    {"RememberedUserUnticks", "old1", false, false},
    {"RememberedUserKeepsIt", "old1", true, true},
};

class LoginRememberTest : public LoginDlgTest, public testing::WithParamInterface<RememberCase> {};

TEST_P(LoginRememberTest, OkStoresThePasswordOnlyWhenRemembered) {
    if (GetParam().rememberedBefore) Remember(1001, GetParam().rememberedBefore);
    link.SetUserId(1001);
    Open();
    Item<CEdit>(CLoginDlg::IDC_PASSWORD).SetWindowText(L"new2");
    Item<CButton>(CLoginDlg::IDC_REMEMBER_CHECK).SetCheck(GetParam().tick ? BST_CHECKED : BST_UNCHECKED);
    Click(CLoginDlg::IDC_LOGIN);
    EXPECT_EQ(LoginDbFile::Pwd(1001), GetParam().storesPassword ? LoginDbFile::Stored("new2") : "");
    EXPECT_EQ(CInfoMgr::Instance()->GetLogonInfo()->remember, GetParam().tick);
}

INSTANTIATE_TEST_SUITE_P(Boxes, LoginRememberTest, testing::ValuesIn(REMEMBER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct EmptyFieldCase {
    const char* name;
    const wchar_t* user;
    const wchar_t* password;
    const wchar_t* message;
};

void PrintTo(const EmptyFieldCase& c, std::ostream* out) { *out << c.name; }

const EmptyFieldCase EMPTY_FIELD_CASES[] = {
    {"NoUser", L"", L"x", L"对不起， 用户名不能为空！"},
    {"NoUserAndNoPassword", L"", L"", L"对不起， 用户名不能为空！"},
    {"NoPassword", L"1001", L"", L"对不起，密码不能为空！"},
};

class LoginEmptyFieldTest : public LoginDlgTest, public testing::WithParamInterface<EmptyFieldCase> {};

TEST_P(LoginEmptyFieldTest, SaysWhatIsMissingAndStaysOpen) {
    link.SetUserId(55);
    Open();
    Item<CComboBox>(CLoginDlg::IDC_NAME_COMBO).SetWindowText(GetParam().user);
    Item<CEdit>(CLoginDlg::IDC_PASSWORD).SetWindowText(GetParam().password);
    const int shown = SystemMessageBox::ShownCount();
    SystemMessageBox::AnswerNext(IDOK);
    Click(CLoginDlg::IDC_LOGIN);
    EXPECT_EQ(SystemMessageBox::ShownCount(), shown + 1);
    EXPECT_EQ(SystemMessageBox::LastText(), CString(GetParam().message));
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_EQ(link.GetUserId(), 55);
    EXPECT_TRUE(host.stateTexts.empty());
    EXPECT_FALSE(LoginDbFile::Pwd(55).has_value());
}

INSTANTIATE_TEST_SUITE_P(Fields, LoginEmptyFieldTest, testing::ValuesIn(EMPTY_FIELD_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginDlgTest, TheProxyPanelGrowsTheWindowTo510AndBack) {
    Open();
    EXPECT_EQ(WindowHeight(), CLoginDlg::HEIGHT);
    EXPECT_FALSE(dialog.GetDlgItem(CLoginDlg::IDC_PROXYTYPE_COMBO)->IsWindowVisible());
    Click(CLoginDlg::IDC_NETSET_CHECK);
    EXPECT_EQ(WindowHeight(), CLoginDlg::HEIGHT_WITH_PROXY);
    EXPECT_TRUE(dialog.GetDlgItem(CLoginDlg::IDC_PROXYTYPE_COMBO)->IsWindowVisible());
    EXPECT_FALSE(dialog.GetWidget()->mask().contains(QPoint(0, CLoginDlg::HEIGHT_WITH_PROXY - 1)));
    EXPECT_TRUE(dialog.GetWidget()->mask().contains(QPoint(100, CLoginDlg::HEIGHT_WITH_PROXY - 2)));
    Click(CLoginDlg::IDC_NETSET_CHECK);
    EXPECT_EQ(WindowHeight(), CLoginDlg::HEIGHT);
    EXPECT_FALSE(dialog.GetDlgItem(CLoginDlg::IDC_PROXYTYPE_COMBO)->IsWindowVisible());
    EXPECT_FALSE(dialog.GetWidget()->mask().contains(QPoint(100, CLoginDlg::HEIGHT + 5)));
}

TEST_F(LoginDlgTest, TheLinksProxyFillsThePanelAndOkHandsItBack) {
    link.SetPorxy(2, "proxy.example", 8080, "pu", "pp");
    Open();
    EXPECT_EQ(Item<CComboBox>(CLoginDlg::IDC_PROXYTYPE_COMBO).GetCurSel(), 2);
    EXPECT_EQ(Text(CLoginDlg::IDC_PROXY_HOST), CString(L"proxy.example"));
    EXPECT_EQ(Text(CLoginDlg::IDC_PROXY_PORT), CString(L"8080"));
    EXPECT_TRUE(dialog.GetDlgItem(CLoginDlg::IDC_PROXY_HOST)->IsWindowEnabled());
    Pick(CLoginDlg::IDC_PROXYTYPE_COMBO, 1);
    Item<CEdit>(CLoginDlg::IDC_PROXY_PORT).SetWindowText(L"1080");
    Item<CEdit>(CLoginDlg::IDC_PASSWORD).SetWindowText(L"x");
    Click(CLoginDlg::IDC_LOGIN);
    int type = -1;
    int port = -1;
    char proxyHost[100] = {}, user[100] = {}, password[100] = {};
    link.GetPorxy(type, port, proxyHost, user, password);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(port, 1080);
    EXPECT_STREQ(proxyHost, "proxy.example");
    EXPECT_STREQ(user, "pu");
    EXPECT_STREQ(password, "pp");
}

TEST_F(LoginDlgTest, NoProxyEmptiesAndDisablesTheFieldsAndResetsTheLinkAtOnce) {
    link.SetPorxy(2, "proxy.example", 8080, "pu", "pp");
    Open();
    Pick(CLoginDlg::IDC_PROXYTYPE_COMBO, 0);
    for (int id : {CLoginDlg::IDC_PROXY_HOST, CLoginDlg::IDC_PROXY_PORT, CLoginDlg::IDC_PROXY_USER,
                   CLoginDlg::IDC_PROXY_PASSWORD}) {
        EXPECT_EQ(Text(id), CString(L"")) << id;
        EXPECT_FALSE(dialog.GetDlgItem(id)->IsWindowEnabled()) << id;
    }
    int type = -1;
    int port = -1;
    char proxyHost[100] = {}, user[100] = {}, password[100] = {};
    link.GetPorxy(type, port, proxyHost, user, password);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(port, 0);
    EXPECT_STREQ(proxyHost, "");
}

TEST_F(LoginDlgTest, TickingAutoLoginWritesTheIniAndTicksRememberWhichUntickingKeeps) {
    Open();
    Click(CLoginDlg::IDC_AUTO_LOGIN_CHECK);
    EXPECT_EQ(CUtility::Instance()->ReadIniInt("User", "AutoLogin", "VekClient.ini"), 1);
    EXPECT_TRUE(Checked(CLoginDlg::IDC_REMEMBER_CHECK));
    Click(CLoginDlg::IDC_AUTO_LOGIN_CHECK);
    EXPECT_EQ(CUtility::Instance()->ReadIniInt("User", "AutoLogin", "VekClient.ini", 7), 0);
    EXPECT_TRUE(Checked(CLoginDlg::IDC_REMEMBER_CHECK));
}

struct AutoLoginCase {
    const char* name;
    int autoLogin;
    bool remembered;
    bool logsOn;
    const wchar_t* message;  // null: no box
};

void PrintTo(const AutoLoginCase& c, std::ostream* out) { *out << c.name; }

const AutoLoginCase AUTO_LOGIN_CASES[] = {
    {"OnWithRememberedPassword", 1, true, true, nullptr},
    {"OnWithoutRememberedPassword", 1, false, false, L"对不起，密码不能为空！"},
    {"Off", 0, true, false, nullptr},
};

class LoginAutoLoginTest : public LoginDlgTest, public testing::WithParamInterface<AutoLoginCase> {};

TEST_P(LoginAutoLoginTest, TimerOnePressesOkOnlyWhenAutoLoginIsTicked) {
    SetAutoLogin(GetParam().autoLogin);
    if (GetParam().remembered) Remember(1001, "one1");
    link.SetUserId(1001);
    Open();
    EXPECT_EQ(Checked(CLoginDlg::IDC_AUTO_LOGIN_CHECK), GetParam().autoLogin == 1);
    const int shown = SystemMessageBox::ShownCount();
    if (GetParam().message) SystemMessageBox::AnswerNext(IDOK);
    dialog.SendMessage(WM_TIMER, CLoginDlg::TIMER_AUTO_LOGIN);
    EXPECT_TRUE(dialog.GetActiveTimers().empty());
    EXPECT_EQ(host.stateTexts.size(), GetParam().logsOn ? 1u : 0u);
    EXPECT_EQ(dialog.IsWindowVisible(), !GetParam().logsOn);
    EXPECT_EQ(SystemMessageBox::ShownCount(), shown + (GetParam().message ? 1 : 0));
    if (GetParam().message) {
        EXPECT_EQ(SystemMessageBox::LastText(), CString(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(Ini, LoginAutoLoginTest, testing::ValuesIn(AUTO_LOGIN_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginDlgTest, AfterAFailedLogonTheUserStaysThePasswordIsEmptyAndAutoLoginWaits) {
    SetAutoLogin(1);
    Remember(1001, "wrong");
    link.SetUserId(1001);
    dialog.m_bAfterFailedLogon = true;
    Open();
    EXPECT_EQ(Text(CLoginDlg::IDC_NAME_COMBO), CString(L"1001"));
    EXPECT_EQ(Text(CLoginDlg::IDC_PASSWORD), CString(L""));
    EXPECT_TRUE(Checked(CLoginDlg::IDC_AUTO_LOGIN_CHECK));
    EXPECT_TRUE(dialog.GetActiveTimers().empty());
    EXPECT_TRUE(dialog.IsWindowVisible());
}

TEST_F(LoginDlgTest, TheTop30PixelsAreTheCaptionAndTheCornersAreRounded) {
    Open();
    CRect rect;
    dialog.GetWindowRect(&rect);
    const auto hit = [&](int y) {
        return dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rect.left + 100, rect.top + y));
    };
    EXPECT_EQ(hit(0), HTCAPTION);
    EXPECT_EQ(hit(29), HTCAPTION);
    EXPECT_NE(hit(30), HTCAPTION);
    EXPECT_FALSE(dialog.GetWidget()->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(dialog.GetWidget()->mask().contains(QPoint(3, 3)));
    EXPECT_TRUE(dialog.GetWidget()->mask().contains(QPoint(326, 357 - 3)));
}

}  // namespace
