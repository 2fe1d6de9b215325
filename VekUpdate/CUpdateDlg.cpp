/*
 * Updates the client in its program folder, either interactively or silently. The window reads the
 * installed version and the update address from the client ini. An update click, or the window
 * opening in silent mode, starts one worker thread: it fetches the update description, compares
 * versions and downloads each file under a pending name. Installing happens back on the window
 * thread through a posted WM_APPLY_UPDATE: the pending files are put in place, and only then is
 * the new version written to the ini. Leave ends the whole process, first logging an exit code
 * when the run is silent.
 */
#include "CUpdateDlg.h"

#include <chrono>
#include <optional>
#include <system_error>
#include <vector>

#include "CAboutDlg.h"
#include "CMenu.h"
#include "CWinApp.h"
#include "DialogUnits.h"
#include "Gbk.h"
#include "IniFile.h"
#include "InstallPath.h"
#include "PendingFiles.h"
#include "Process.h"
#include "ProgramFolder.h"
#include "SettingsTemplate.h"
#include "SystemMenu.h"
#include "SystemMessageBox.h"
#include "UpdateHttp.h"
#include "UpdateLog.h"
#include "Utf8.h"

namespace fs = std::filesystem;

namespace {

constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDB_BANNER = 129;
constexpr int IDC_STATIC = -1;
constexpr const char* kClientIni = "VekClient.ini";
constexpr const char* kClientProgram = "VekClient.exe";
constexpr const char* kRunLeftOver = "VekRun.exe";
// Characters read from the address box, terminator included.
constexpr std::size_t kAddressChars = 1000;
// Long enough for a status line to be read before the next one replaces it.
constexpr auto kStatusPause = std::chrono::seconds(2);
// The system menu's About item (the program's string 101).
constexpr const wchar_t* kAboutItem = L"关于 VekUpdate(&A)...";
// The built-in update address; the server's name is a setting of the build.
constexpr const char* kBuiltInAddress = "http://" VEK_UPDATE_SERVER "/vekweb/update.asp?action=Auto";

ControlTemplate Control(int id, const wchar_t* className, RECT rect, DWORD style, const wchar_t* text) {
    return ControlTemplate{id, className, rect, style, text};
}

// Registered during static initialisation, so the template exists before the window is created.
// The address box starts disabled; only OfferAddress enables it.
const bool registered = DialogTemplates::Register(DialogTemplate{
    CUpdateDlg::IDD, 480, 300, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_CENTER, 0,
    L"Vek自动更新程序",
    {
        Control(CUpdateDlg::IDC_PICTURE, L"Static", FromDialogUnits(0, 1, 93, 159), SS_BITMAP, L""),
        Control(IDC_STATIC, L"Static", FromDialogUnits(124, 32, 177, 23), SS_LEFT,
                L"     欢迎使用自动更新程序，该程序将使用互联网升级您的程序，请确认系统已经联接上互联网。"),
        Control(IDC_STATIC, L"Static", FromDialogUnits(128, 66, 111, 10), SS_LEFT, L"请选择下面升级地址："),
        // The template's 41 units include the dropped-down list.
        Control(CUpdateDlg::IDC_ADDRESS, L"ComboBox", FromDialogUnits(129, 77, 176, 12),
                CBS_DROPDOWN | WS_DISABLED | WS_TABSTOP, L""),
        Control(CUpdateDlg::IDC_STATUS, L"Static", FromDialogUnits(129, 92, 172, 30), SS_LEFT,
                L"请点击更新按钮，执行更新操作。"),
        Control(CUpdateDlg::IDC_SIZES, L"Static", FromDialogUnits(130, 124, 188, 8), SS_LEFT, L"显示下载大小"),
        Control(CUpdateDlg::IDC_PROGRESS, L"msctls_progress32", FromDialogUnits(130, 132, 160, 8), 0, L""),
        Control(CUpdateDlg::IDC_PERCENT, L"Static", FromDialogUnits(291, 132, 14, 8), SS_LEFT, L"%"),
        Control(IDC_STATIC, L"Static", FromDialogUnits(4, 160, 312, 2), SS_ETCHEDHORZ, L""),
        Control(CUpdateDlg::IDC_UPDATE, L"Button", FromDialogUnits(205, 164, 50, 16), BS_DEFPUSHBUTTON | WS_TABSTOP,
                L"更新"),
        Control(IDCANCEL, L"Button", FromDialogUnits(259, 164, 50, 16), BS_PUSHBUTTON | WS_TABSTOP, L"退出"),
    }});

std::wstring Wide(std::string_view gbk) { return sys::Gbk::ToWide(gbk); }

std::wstring WidePath(const fs::path& path) { return sys::Utf8::ToWide(path.string()); }

// The value is cut to size - 1 bytes to leave room for the terminator, and a missing key gives an
// empty string: with a 16-byte buffer, at most 15 bytes are copied.
void ReadIniValue(const sys::IniFile& ini, const char* section, const char* key, char* buffer, std::size_t size) {
    const std::string value = sys::Gbk::CutToBytes(ini.ReadA(section, key).value_or(""), size - 1);
    value.copy(buffer, value.size());
    buffer[value.size()] = '\0';
}

// Where each item goes, or nullopt when any item, or the run target, would
// not land inside the program folder.
std::optional<std::vector<fs::path>> TargetsOf(const UpdateDescription& description) {
    // Targets keep the order of Items(), so DownloadItems pairs target i with item i.
    std::vector<fs::path> targets;
    for (const UpdateItem& item : description.Items()) {
        const auto relative = InstallPath::FromDescription(item.relativePath);
        const auto target = relative ? InstallPath::Under(GetAppDirectory(), *relative) : std::nullopt;
        if (!target) return std::nullopt;
        targets.push_back(*target);
    }
    // The run target is only checked here; StartRunTarget resolves it again when it is needed.
    if (!description.RunTarget().empty()) {
        const auto relative = InstallPath::FromDescription(description.RunTarget());
        if (!relative || !InstallPath::Under(GetAppDirectory(), *relative)) return std::nullopt;
    }
    return targets;
}

}  // namespace

CUpdateDlg::CUpdateDlg(CWnd* parent) : CDialog(IDD, parent) {}

// The worker uses this object, so it is joined before the members go.
CUpdateDlg::~CUpdateDlg() {
    if (m_worker.joinable()) m_worker.join();
}

void CUpdateDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_UPDATE, m_updateButton);
    DDX_Control(dx, IDC_ADDRESS, m_addressBox);
    DDX_Control(dx, IDC_STATUS, m_status);
    DDX_Control(dx, IDC_PROGRESS, m_progress);
    DDX_Control(dx, IDC_PERCENT, m_percent);
    DDX_Control(dx, IDC_SIZES, m_sizes);
    DDX_Control(dx, IDCANCEL, m_exitButton);
    DDX_Control(dx, IDC_PICTURE, m_picture);
}

BOOL CUpdateDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDefID(IDC_UPDATE);
    AddAboutItem();
    if (const CWinApp* app = AfxGetApp()) m_hIcon = app->LoadIcon(IDR_MAINFRAME);
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    if (m_banner.LoadBitmap(IDB_BANNER)) m_picture.SetBitmap(m_banner);
    ShowProgress(SW_HIDE);
    // The ini is read before OfferAddress, which uses the address it fills in.
    ReadClientIni();
    OfferAddress();
    // A silent window has nobody to click, so it starts the update at once.
    if (m_bSilent) OnBnClickedUpdate();
    return TRUE;
}

void CUpdateDlg::AddAboutItem() {
    // FALSE asks for the window's own copy of the system menu, which can be changed.
    CMenu* menu = CMenu::FromHandle(GetSystemMenu(m_hWnd, FALSE));
    if (!menu) return;
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, kAboutItem);
}

void CUpdateDlg::OnSysCommand(UINT id, LPARAM lParam) {
    // The system uses the low four bits of a system-command id, so they are masked off before
    // comparing; every other command goes to the base class.
    if ((id & 0xFFF0) != IDM_ABOUTBOX) return CDialog::OnSysCommand(id, lParam);
    CAboutDlg about;
    about.DoModal();
}

// Both values come from the client's ini in the program folder: Info/Ver is the installed version
// the check compares with, and Web/UpdateUrl is the address.
void CUpdateDlg::ReadClientIni() {
    const sys::IniFile ini(sys::ProgramFolder::Resolve(std::string_view(kClientIni)));
    ReadIniValue(ini, "Info", "Ver", m_szVersion, sizeof m_szVersion);
    ReadIniValue(ini, "Web", "UpdateUrl", m_szUpdateUrl, sizeof m_szUpdateUrl);
}

void CUpdateDlg::OfferAddress() {
    // An address from the ini is shown as the box's text and the box stays disabled, so it cannot
    // be edited; otherwise the built-in address is added and selected, and the box is enabled.
    if (m_szUpdateUrl[0] != '\0') {
        m_addressBox.SetWindowText(Wide(m_szUpdateUrl).c_str());
        return;
    }
    m_addressBox.SetCurSel(m_addressBox.AddString(Wide(kBuiltInAddress).c_str()));
    m_addressBox.EnableWindow(TRUE);
}

BOOL CUpdateDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_UPDATE) {
        OnBnClickedUpdate();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// The apply message posted by the worker is handled here on the window thread; the result is
// stored only when the caller passed a place for it.
BOOL CUpdateDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_APPLY_UPDATE) return CDialog::OnWndMsg(message, wParam, lParam, result);
    const LRESULT applied = OnApplyUpdate(wParam, lParam);
    if (result) *result = applied;
    return TRUE;
}

// Escape and the close box end the program at once.
void CUpdateDlg::OnCancel() { OnBnClickedExit(); }

// ExitProcess ends every thread, including a running download; whatever that download left pending
// is deleted at the start of the next run.
void CUpdateDlg::OnBnClickedExit() { ExitProcess(0); }

void CUpdateDlg::OnBnClickedUpdate() {
    // A click while a worker runs is ignored. A finished worker is joined before its std::thread
    // is replaced, because assigning over a joinable thread would terminate the program.
    if (m_running) return;
    if (m_worker.joinable()) m_worker.join();
    // An interactive run ends the client first so its files can be replaced; a silent run was
    // started beside the running client and leaves it alone.
    if (!m_bSilent) EndClient();
    // Set before the thread starts, so a second click cannot start another.
    m_running = true;
    m_worker = std::thread(UpdateThreadProc, this);
}

// Only this user's client, run from this program folder: never a program of
// the same name elsewhere on the machine.
void CUpdateDlg::EndClient() {
    // Processes are matched by full path: the program folder plus the client's file name.
    for (const pid_t client : sys::Process::FindByPath(GetAppDirectory() / kClientProgram)) sys::Process::End(client);
}

UINT CUpdateDlg::UpdateThreadProc(LPVOID dialog) {
    auto* self = static_cast<CUpdateDlg*>(dialog);
    // Runs on the worker thread; m_running drops only after RunUpdate returns.
    self->RunUpdate();
    self->m_running = false;
    return 0;
}

void CUpdateDlg::SetStatus(const std::wstring& text) {
    // The last text is kept for the log line of a silent exit; the control is set through its raw
    // handle from whichever thread calls.
    m_lastStatus = text;
    ::SetWindowText(m_status.m_hWnd, text.c_str());
}

void CUpdateDlg::ShowProgress(int command) {
    // The bar, the percentage and the sizes line are always shown or hidden together.
    for (const HWND control : {m_progress.m_hWnd, m_percent.m_hWnd, m_sizes.m_hWnd}) ::ShowWindow(control, command);
}

void CUpdateDlg::EnableButtons(BOOL enable) {
    ::EnableWindow(m_updateButton.m_hWnd, enable);
    ::EnableWindow(m_exitButton.m_hWnd, enable);
}

// Runs on the worker. The address is whatever the box shows, cut to 999 characters and sent as
// GBK. Leftover pending files are deleted and the fetched list emptied before fetching, so only
// this run's downloads are applied.
void CUpdateDlg::RunUpdate() {
    wchar_t address[kAddressChars] = {};
    ::GetWindowText(m_addressBox.m_hWnd, address, static_cast<int>(kAddressChars));
    SetStatus(L"正在检测新版本...");
    EnableButtons(FALSE);
    // A pending copy from an earlier run may have been cut short when that
    // run ended: this run installs only what it fetches itself.
    DeletePendingFiles(GetAppDirectory());
    m_fetched.clear();
    m_description = UpdateDescription::Parse(HttpGetText(sys::Gbk::FromWide(address)));
    // The description compares itself with the installed version. A failure leaves with a failure
    // code; an up-to-date client leaves with a done code after its version is shown.
    switch (m_description.Check(m_szVersion)) {
        case UpdateDescription::Verdict::Failure:
            SetStatus(L"更新失败,请检测网络是否正常!");
            return Leave(EXIT_FAILED);
        case UpdateDescription::Verdict::NetworkTrouble:
            SetStatus(L"网络有问题，过一会再试。");
            // Interactive, the buttons stay disabled and the close box still
            // leaves; nobody could close a hidden window.
            if (m_bSilent) Leave(EXIT_FAILED);
            return;
        case UpdateDescription::Verdict::UpToDate:
            SetStatus(L"您的程序已经升级为最新版本,不需要升级!");
            std::this_thread::sleep_for(kStatusPause);
            SetStatus(L"您应用程序当前版本号是[" + Wide(m_szVersion) + L"]。");
            return Leave(EXIT_DONE);
        case UpdateDescription::Verdict::Download: break;
    }
    // The run target is kept before downloading; Finish decides from it whether to install now.
    m_strRunTarget = m_description.RunTarget();
    SetStatus(L"正在下载新版本...");
    ShowProgress(SW_SHOW);
    // A partial download is discarded so that a later run cannot apply half a set.
    if (!DownloadItems()) {
        DeletePendingFiles(GetAppDirectory());
        SetStatus(L"更新文件失败");
        return Leave(EXIT_FAILED);
    }
    Finish();
}

// Nothing is written before every name is known to stay in the program folder.
bool CUpdateDlg::DownloadItems() {
    // Every target is resolved before the first write; one name outside the folder fails the whole
    // update.
    const auto targets = TargetsOf(m_description);
    if (!targets) return false;
    const ProgressControls progress{m_progress.m_hWnd, m_percent.m_hWnd, m_sizes.m_hWnd};
    for (std::size_t i = 0; i < targets->size(); ++i) {
        const fs::path& target = (*targets)[i];
        std::error_code error;
        // Folder creation reports errors instead of throwing, and an existing folder is not an
        // error.
        fs::create_directories(target.parent_path(), error);
        SetStatus(L"正在下载文件到本地目录下：" + WidePath(target));
        // Any nonzero result from the download fails the update; item i's URL is fetched into
        // target i.
        if (HttpDownloadFile(m_description.Items()[i].fileUrl, target, progress) != 0) return false;
        // The pending name is recorded, not the target: ApplyPendingFiles later moves these files
        // into place.
        m_fetched.push_back(PendingPath(target));
    }
    return true;
}

void CUpdateDlg::Finish() {
    ShowProgress(SW_HIDE);
    SetStatus(L"更新成功,您的程序已经升级为最新版本,版本号是[" + Wide(m_description.Version()) + L"]。");
    std::this_thread::sleep_for(kStatusPause);
    // With a run target, the install is posted to the window thread after two pauses, so each
    // status can be read.
    if (!m_strRunTarget.empty()) {
        SetStatus(L"正准备启动程序...");
        std::this_thread::sleep_for(kStatusPause);
        ::PostMessage(m_hWnd, WM_APPLY_UPDATE);
        ::PostMessage(m_hWnd, WM_CLOSE);
        return;
    }
    // No run target: the downloads stay pending until a later update puts
    // them in place.
    EnableButtons(TRUE);
    // The leftover run program is removed only when its path resolves inside the program folder;
    // errors from the removal are ignored.
    if (const auto leftOver = InstallPath::Under(GetAppDirectory(), kRunLeftOver)) {
        std::error_code error;
        fs::remove(*leftOver, error);
    }
    // Nobody could close a hidden window.
    if (m_bSilent) Leave(EXIT_DONE);
}

// Runs on the window thread. Only an interactive run starts the run target; the exit code reflects
// whether the install succeeded.
LRESULT CUpdateDlg::OnApplyUpdate(WPARAM, LPARAM) {
    const bool installed = InstallDownloads();
    if (!m_bSilent) StartRunTarget();
    Leave(installed ? EXIT_DONE : EXIT_FAILED);
    return 0;
}

// The installed version changes only once every file is in place.
bool CUpdateDlg::InstallDownloads() {
    CreateBackupFolder();
    // When any pending file cannot be applied, this returns before the version is written, so the
    // next check still sees the old version and offers the update again.
    if (!ApplyPendingFiles(m_fetched)) return false;
    for (const UpdateItem& item : m_description.Items())
        if (IsSettingsTemplate(item.relativePath)) InstallSettingsTemplate(item.relativePath);
    // For example, ini Ver 1.0 and description version 1.1 give Ver 1.1 once every file is in
    // place.
    sys::IniFile(sys::ProgramFolder::Resolve(std::string_view(kClientIni))).WriteA("Info", "Ver", m_description.Version());
    return true;
}

void CUpdateDlg::Leave(ExitCode code) {
    // An interactive run always exits with 0, whatever code was passed; only a silent run logs the
    // code and exits with it.
    if (!m_bSilent) return OnBnClickedExit();
    // The log line records the code and the last status text, both converted to GBK.
    WriteLog(sys::Gbk::FromWide(L"静默更新结束，退出码%d：%s").c_str(), static_cast<int>(code),
             sys::Gbk::FromWide(m_lastStatus).c_str());
    ExitProcess(code);
}

// Started as a program with no arguments, never through a shell.
void CUpdateDlg::StartRunTarget() {
    // The target is resolved again under the program folder and started with that folder as its
    // working directory.
    const auto relative = InstallPath::FromDescription(m_strRunTarget);
    const auto program = relative ? InstallPath::Under(GetAppDirectory(), *relative) : std::nullopt;
    if (program && sys::Process::Start(*program, {}, GetAppDirectory()) > 0) {
        SetStatus(L"启动程序完成。");
        return;
    }
    // Appending an empty name gives the folder a trailing separator, so the run target's name
    // follows it directly in the message.
    const std::wstring where = WidePath(GetAppDirectory() / "") + Wide(m_strRunTarget);
    AfxMessageBox((L"请到该[" + where + L"]目录下手动执行安装！").c_str(), MB_OK);
}
