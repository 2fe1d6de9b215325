/*
 * Runs the logon window. It fills the user box from the remembered users and the link's current
 * user, and shows the link's proxy. On login it writes the user id, the transformed password and
 * the proxy into the link, then ends with IDOK. Remembered passwords come from LoginDatabase and
 * are written back on each logon, blank unless remember is ticked. Auto-login is a one-shot timer
 * set in LoadInfo that calls OnOK when its box is ticked. Ticking 网络设置 swaps the background and
 * grows the window to uncover the proxy fields.
 */
#include "CLoginDlg.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <utility>
#include <vector>

#include "CData.h"
#include "CInfoMgr.h"
#include "CPaintDC.h"
#include "CUtility.h"
#include "Gbk.h"
#include "GateWindowShape.h"
#include "LoginMessages.h"
#include "SystemMessageBox.h"
#include "VersionCheck.h"

namespace {

constexpr char CLIENT_INI[] = "VekClient.ini";
constexpr const wchar_t* BACKGROUND = L"Skin\\Default\\login.bmp";
constexpr const wchar_t* BACKGROUND_WITH_PROXY = L"Skin\\Default\\login2.bmp";
constexpr COLORREF COMBO_BORDER = 0x00D3AF97;
constexpr int PASSWORD_BUFFER = 1024;
constexpr int PROXY_TEXT_BUFFER = 100;

struct ControlPlace {
    int id;
    const wchar_t* className;
    int x, y, width, height;
    DWORD style;
    const wchar_t* text;
};

// Where each control sits; the proxy fields lie below the short window.
constexpr ControlPlace CONTROLS[] = {
    {CLoginDlg::IDC_MIN_BUTTON, L"Button", 270, 5, 17, 13, BS_PUSHBUTTON, L""},
    {CLoginDlg::IDC_CLOSE_BUTTON, L"Button", 304, 5, 17, 13, BS_PUSHBUTTON, L""},
    {CLoginDlg::IDC_NAME_COMBO, L"ComboBox", 99, 156, 179, 19, CBS_DROPDOWN | WS_TABSTOP, L""},
    {CLoginDlg::IDC_PASSWORD, L"Edit", 100, 186, 177, 17, ES_PASSWORD | ES_AUTOHSCROLL | WS_TABSTOP, L""},
    {CLoginDlg::IDC_REMEMBER_CHECK, L"Button", 99, 223, 100, 19, BS_AUTOCHECKBOX | WS_TABSTOP, L"记住密码"},
    {CLoginDlg::IDC_AUTO_LOGIN_CHECK, L"Button", 99, 247, 100, 19, BS_AUTOCHECKBOX | WS_TABSTOP, L"自动登录"},
    {CLoginDlg::IDC_LOGIN, L"Button", 122, 281, 84, 26, BS_PUSHBUTTON | WS_TABSTOP, L"登 录"},
    {CLoginDlg::IDC_NETSET_CHECK, L"Button", 35, 326, 80, 12, BS_AUTOCHECKBOX, L"网络设置"},
    {CLoginDlg::IDC_PROXYTYPE_COMBO, L"ComboBox", 99, 355, 179, 19, CBS_DROPDOWNLIST | WS_TABSTOP, L""},
    {CLoginDlg::IDC_PROXY_HOST, L"Edit", 100, 384, 177, 17, ES_AUTOHSCROLL | WS_TABSTOP, L""},
    {CLoginDlg::IDC_PROXY_PORT, L"Edit", 100, 410, 177, 17, ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, L""},
    {CLoginDlg::IDC_PROXY_USER, L"Edit", 100, 440, 177, 17, ES_AUTOHSCROLL | WS_TABSTOP, L""},
    {CLoginDlg::IDC_PROXY_PASSWORD, L"Edit", 100, 469, 177, 17, ES_PASSWORD | ES_AUTOHSCROLL | WS_TABSTOP, L""},
};

// The combo index is the proxy type itself: ShowLinkProxy selects the link's type by index and
// HandProxyToLink hands the index back, with 0 meaning no proxy.
constexpr const wchar_t* PROXY_TYPES[] = {L"不使用代理", L"SOCKET5代理", L"HTTP代理"};

// Converts each place to a rectangle of corners; for example, the user box at x 99, width 179, y
// 156, height 19 gives left 99, right 278, top 156, bottom 175.
std::vector<ControlTemplate> ControlTemplates() {
    std::vector<ControlTemplate> controls;
    for (const ControlPlace& place : CONTROLS)
        controls.push_back({place.id, place.className,
                            {place.x, place.y, place.x + place.width, place.y + place.height}, place.style,
                            place.text});
    return controls;
}

const bool loginDlgRegistered = DialogTemplates::Register(DialogTemplate{
    CLoginDlg::IDD, CLoginDlg::WIDTH, CLoginDlg::HEIGHT, WS_POPUP | DS_CENTER, 0, L"Vek登录", ControlTemplates()});

// The text's leading decimal number; 0 when it has none.
int LeadingNumber(const CString& text) {
    // "12345abc" gives 12345, while an empty or non-numeric text gives 0; the clamp keeps the
    // result inside int.
    const long number = std::wcstol(text.GetString(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(number, INT_MIN, INT_MAX));
}

CString TextOf(const CWnd& window) {
    CString text;
    window.GetWindowText(text);
    return text;
}

std::string EightBit(const CWnd& edit) { return CUtility::Instance()->WToC(TextOf(edit).str()); }

}  // namespace

CLoginDlg::CLoginDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CLoginDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_NAME_COMBO, m_userBox);
    DDX_Control(dx, IDC_PASSWORD, m_passwordEdit);
    DDX_Control(dx, IDC_REMEMBER_CHECK, m_rememberCheck);
    DDX_Control(dx, IDC_AUTO_LOGIN_CHECK, m_autoLoginCheck);
    DDX_Control(dx, IDC_LOGIN, m_loginButton);
    DDX_Control(dx, IDC_MIN_BUTTON, m_minButton);
    DDX_Control(dx, IDC_CLOSE_BUTTON, m_closeButton);
    DDX_Control(dx, IDC_NETSET_CHECK, m_netsetCheck);
    DDX_Control(dx, IDC_PROXYTYPE_COMBO, m_proxyTypeBox);
    DDX_Control(dx, IDC_PROXY_HOST, m_proxyHostEdit);
    DDX_Control(dx, IDC_PROXY_PORT, m_proxyPortEdit);
    DDX_Control(dx, IDC_PROXY_USER, m_proxyUserEdit);
    DDX_Control(dx, IDC_PROXY_PASSWORD, m_proxyPasswordEdit);
}

BOOL CLoginDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The version check thread starts before anything else and is handed this dialog.
    VersionCheck::Start(CheckVersionThread, this);
    SetWindowPos(nullptr, 0, 0, WIDTH, HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowText(L"Vek登录");
    m_background.LoadFromFile(BACKGROUND);
    GateWindowShape::RoundCorners(*this);
    SkinControls();
    for (const wchar_t* type : PROXY_TYPES) m_proxyTypeBox.AddString(type);
    m_proxyTypeBox.SetCurSel(0);
    // Only the proxy type box is hidden here; the proxy edits lie below the short window and show
    // once it grows.
    m_proxyTypeBox.ShowWindow(SW_HIDE);
    // LoadInfo comes last because it selects entries in the combos filled above.
    LoadInfo();
    return TRUE;
}

void CLoginDlg::SkinControls() {
    m_minButton.SetToolTipText(L"最小化");
    m_closeButton.SetToolTipText(L"关闭");
    m_userBox.LoadInfo(L"combo", COMBO_BORDER);
    m_proxyTypeBox.LoadInfo(L"combo", COMBO_BORDER);
    m_rememberCheck.SetSkin(L"check", 1, 16);
    m_autoLoginCheck.SetSkin(L"check", 1, 16);
    m_loginButton.SetSkin(L"but_login", 0, 0);
    m_netsetCheck.SetSkin(L"but_netset", 1, 16);
    const HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    for (CDefaultButton* button :
         {&m_minButton, &m_closeButton, &m_rememberCheck, &m_autoLoginCheck, &m_loginButton, &m_netsetCheck})
        button->SetCursor(hand);
}

void CLoginDlg::LoadInfo() {
    FillUserBox();
    const int autoLogin = CUtility::Instance()->ReadIniInt("User", "AutoLogin", CLIENT_INI);
    // Only the value 1 in the ini ticks auto-login.
    m_autoLoginCheck.SetCheck(autoLogin == 1 ? BST_CHECKED : BST_UNCHECKED);
    // When no remembered user matched the link's user, that user's id is typed into the box
    // instead.
    if (m_userBox.GetCurSel() == CB_ERR) m_userBox.SetWindowText(std::to_wstring(m_pData->GetUserId()).c_str());
    // This is the baseline for OnCbnSelchangeNameCombo, which skips reloading the password when
    // the selected text is unchanged.
    m_shownUserText = TextOf(m_userBox);
    ShowLinkProxy();
    // Called directly to enable or clear the proxy edits for the type just shown; with type 0 it
    // also resets the link's proxy.
    OnCbnSelchangeProxytypeCombo();
    // With m_bAfterFailedLogon set, the password box is emptied and no auto-login timer is
    // started.
    if (m_bAfterFailedLogon) {
        m_passwordEdit.SetWindowText(L"");
        return;
    }
    // Fires OnTimer 100 ms later, which logs on only if auto-login is ticked.
    SetTimer(TIMER_AUTO_LOGIN, 100);
}

void CLoginDlg::GetLoginUserList() { LoginDatabase::ReadUsers(m_rememberedUsers); }

void CLoginDlg::FillUserBox() {
    GetLoginUserList();
    const int current = m_pData->GetUserId();
    for (const auto& [userId, password] : m_rememberedUsers) {
        // Each remembered id is appended. The one equal to the link's current user is selected,
        // and if it has a stored password, that password and the remember tick are shown.
        const int index = m_userBox.InsertString(m_userBox.GetCount(), std::to_wstring(userId).c_str());
        if (userId != current) continue;
        m_userBox.SetCurSel(index);
        if (!password.empty()) ShowPasswordOf(userId);
    }
}

void CLoginDlg::ShowLinkProxy() {
    int type = 0;
    int port = 0;
    char host[PROXY_TEXT_BUFFER] = {};
    char user[PROXY_TEXT_BUFFER] = {};
    char password[PROXY_TEXT_BUFFER] = {};
    m_pData->GetPorxy(type, port, host, user, password, PROXY_TEXT_BUFFER);
    CUtility* utility = CUtility::Instance();
    m_proxyTypeBox.SetCurSel(type);
    m_proxyHostEdit.SetWindowText(utility->CToW(host).c_str());
    m_proxyPortEdit.SetWindowText(std::to_wstring(port).c_str());
    m_proxyUserEdit.SetWindowText(utility->CToW(user).c_str());
    m_proxyPasswordEdit.SetWindowText(utility->CToW(password).c_str());
}

// A remembered password fills the box and ticks remember; anyone else gets
// an empty box and remember unticked.
void CLoginDlg::ShowPasswordOf(int userId) {
    const auto found = m_rememberedUsers.find(userId);
    // An id missing from the map, or stored with an empty password, counts as not remembered.
    const bool remembered = found != m_rememberedUsers.end() && !found->second.empty();
    m_passwordEdit.SetWindowText(remembered ? CUtility::Instance()->CToW(found->second).c_str() : L"");
    m_rememberCheck.SetCheck(remembered ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CLoginDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    struct Route {
        int id;
        WORD code;
        void (CLoginDlg::*handler)();
    };
    static constexpr Route ROUTES[] = {
        {IDC_LOGIN, BN_CLICKED, &CLoginDlg::OnOK},
        {IDC_CLOSE_BUTTON, BN_CLICKED, &CLoginDlg::OnBnClickedCloseButton},
        {IDC_MIN_BUTTON, BN_CLICKED, &CLoginDlg::OnBnClickedMinButton},
        {IDC_NETSET_CHECK, BN_CLICKED, &CLoginDlg::OnBnClickedNetsetCheck},
        {IDC_AUTO_LOGIN_CHECK, BN_CLICKED, &CLoginDlg::OnBnClickedAutoLoginCheck},
        {IDC_NAME_COMBO, CBN_SELCHANGE, &CLoginDlg::OnCbnSelchangeNameCombo},
        {IDC_NAME_COMBO, CBN_EDITCHANGE, &CLoginDlg::OnCbnEditchangeNameCombo},
        {IDC_PROXYTYPE_COMBO, CBN_SELCHANGE, &CLoginDlg::OnCbnSelchangeProxytypeCombo},
    };
    // A route fires only when both the control id and the notification code match; anything else
    // goes to CDialog.
    for (const Route& route : ROUTES) {
        if (route.id != LOWORD(wParam) || route.code != HIWORD(wParam)) continue;
        (this->*route.handler)();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CLoginDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.DrawBitmap(m_background, client, client);
}

LRESULT CLoginDlg::OnNcHitTest(CPoint point) {
    return GateWindowShape::IsInCaption(*this, point) ? HTCAPTION : CDialog::OnNcHitTest(point);
}

void CLoginDlg::OnTimer(UINT_PTR id) {
    // The timer is killed at its first tick, so the automatic logon is tried once.
    KillTimer(TIMER_AUTO_LOGIN);
    if (IsChecked(m_autoLoginCheck)) OnOK();
    CDialog::OnTimer(id);
}

void CLoginDlg::OnBnClickedCloseButton() { OnCancel(); }

void CLoginDlg::OnBnClickedMinButton() { ShowWindow(SW_MINIMIZE); }

void CLoginDlg::OnBnClickedNetsetCheck() {
    const bool open = IsChecked(m_netsetCheck);
    m_background.LoadFromFile(open ? BACKGROUND_WITH_PROXY : BACKGROUND);
    m_proxyTypeBox.ShowWindow(open ? SW_SHOW : SW_HIDE);
    CRect client;
    GetClientRect(&client);
    // The width stays the same and only the height changes: HEIGHT_WITH_PROXY when open, HEIGHT
    // when closed.
    SetWindowPos(nullptr, 0, 0, client.Width(), open ? HEIGHT_WITH_PROXY : HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
    Invalidate();
    // The corners are reshaped after the resize so the rounded shape follows the new height.
    GateWindowShape::RoundCorners(*this);
}

void CLoginDlg::OnBnClickedAutoLoginCheck() {
    const bool ticked = IsChecked(m_autoLoginCheck);
    CUtility::Instance()->WriteIniInt("User", "AutoLogin", ticked ? 1 : 0, CLIENT_INI);
    // Ticking auto-login also ticks remember, so RememberUser keeps the password; unticking
    // auto-login leaves remember as it is.
    if (ticked) m_rememberCheck.SetCheck(BST_CHECKED);
}

void CLoginDlg::OnCbnSelchangeNameCombo() {
    CString picked;
    m_userBox.GetLBText(m_userBox.GetCurSel(), picked);
    // std::exchange stores the picked text and returns the previous one for the comparison below.
    const CString before = std::exchange(m_shownUserText, picked);
    if (picked.IsEmpty() || picked == before) return;
    // The picked text's leading number is the user id whose password is looked up.
    ShowPasswordOf(LeadingNumber(picked));
}

void CLoginDlg::OnCbnEditchangeNameCombo() {
    m_shownUserText = TextOf(m_userBox);
    // This runs on every edit, so the password follows each keystroke; a partial id with no
    // remembered password empties the box and unticks remember.
    ShowPasswordOf(LeadingNumber(m_shownUserText));
}

void CLoginDlg::OnCbnSelchangeProxytypeCombo() {
    const bool useProxy = m_proxyTypeBox.GetCurSel() != 0;
    for (CEdit* edit : {&m_proxyHostEdit, &m_proxyPortEdit, &m_proxyUserEdit, &m_proxyPasswordEdit}) {
        // With no proxy the edits are cleared and disabled; with a proxy they are enabled and keep
        // their text.
        if (!useProxy) edit->SetWindowText(L"");
        edit->EnableWindow(useProxy);
    }
    // Only the no-proxy case writes to the link here; a chosen proxy reaches the link through
    // HandProxyToLink at logon.
    if (!useProxy) m_pData->SetPorxy(0, "", 0, "", "");
}

void CLoginDlg::OnOK() {
    const CString userText = TextOf(m_userBox);
    const CString password = TextOf(m_passwordEdit);
    if (userText.IsEmpty()) {
        AfxMessageBox(L"对不起， 用户名不能为空！", MB_OK);
        return;
    }
    if (password.IsEmpty()) {
        AfxMessageBox(L"对不起，密码不能为空！", MB_OK);
        return;
    }
    // A text with no leading digits gives user id 0.
    const int userId = LeadingNumber(userText);
    m_pData->SetUserId(userId);
    // The link gets the user and the transformed password before TellStoreWhoLogsOn, which reads
    // the password back from the link.
    const std::string stored = StoredPassword(password);
    m_pData->SetPwd(stored.c_str());
    RememberUser(userId, stored);
    TellStoreWhoLogsOn();
    TellHostLoggingIn();
    HandProxyToLink();
    // The proxy is handed over before the dialog ends with IDOK.
    EndDialog(IDOK);
}

// The password as 8-bit text of at most 1023 bytes, transformed.
std::string CLoginDlg::StoredPassword(const CString& password) const {
    // The 8-bit password is cut to 1023 bytes, one less than the buffer TellStoreWhoLogsOn reads
    // it back into, then transformed in place by EncryptString.
    std::string stored =
        sys::Gbk::CutToBytes(CUtility::Instance()->WToC(password.str()), PASSWORD_BUFFER - 1);
    CUtility::Instance()->EncryptString(stored.data());
    return stored;
}

void CLoginDlg::RememberUser(int userId, const std::string& storedPassword) {
    // Whether the id was already remembered is passed along with the password, which is empty when
    // remember is unticked.
    const bool known = m_rememberedUsers.count(userId) != 0;
    LoginDatabase::WriteUser(userId, IsChecked(m_rememberCheck) ? storedPassword.c_str() : "", known);
}

void CLoginDlg::TellStoreWhoLogsOn() {
    char stored[PASSWORD_BUFFER] = {};
    // The password is read back from the link into a zeroed 1024-byte buffer, matching the cut in
    // StoredPassword.
    m_pData->GetPwd(stored, PASSWORD_BUFFER);
    CInfoMgr::Instance()->SetLogonInfo(m_pData->GetUserId(), stored, IsChecked(m_rememberCheck));
}

void CLoginDlg::TellHostLoggingIn() {
    CString text(L"Vek登录中...");
    // SendMessage returns only after the main window handles the message, so the address of the
    // local text stays valid throughout; nothing is sent when m_pMainWnd is null.
    if (m_pMainWnd) m_pMainWnd->SendMessage(WM_STATE_TEXT, 0, reinterpret_cast<LPARAM>(&text));
}

void CLoginDlg::HandProxyToLink() {
    // An empty or non-numeric port becomes 0.
    m_pData->SetPorxy(m_proxyTypeBox.GetCurSel(), EightBit(m_proxyHostEdit).c_str(),
                      LeadingNumber(TextOf(m_proxyPortEdit)),
                      EightBit(m_proxyUserEdit).c_str(), EightBit(m_proxyPasswordEdit).c_str());
}
