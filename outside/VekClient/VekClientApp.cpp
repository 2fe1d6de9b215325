#include "VekClientApp.h"

#include <QCoreApplication>
#include <QString>

#include "CFrameWriter.h"
#include "CLoadingDlg.h"
#include "ClientModules.h"
#include "CLoginDlg.h"
#include "CMsgProc.h"
#include "ComRuntime.h"
#include "CUtility.h"
#include "common/CMsgDlg.h"
#include "common/ShowSkinMessageBox.h"
#include "FrameSummary.h"
#include "HostMessages.h"
#include "HostTrace.h"
#include "LogonFailure.h"
#include "classic/CClassicDlg.h"
#include "main/ClientEnd.h"
#include "main/VekDeskDlg.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"

namespace {

// The page bridge lies beside the program. Registering it at each start
// stands in for the installer, so the main window can create it by class.
void RegisterPageBridge() {
    if (FAILED(RegisterServerModule(kPageBridgeModule))) {
        CUtility::Instance()->WriteToLog("VekClient: the page bridge could not be registered");
    }
}

const char* const kFormSection = "MainWindow";
const char* const kClassicKey = "Classic";
// A server that has not let go of a leaving client within this is left anyway.
constexpr int kLeaveServerMs = 2000;

}  // namespace

VekClientApp::VekClientApp(HostOptions options) : options_(std::move(options)) {
    HostTrace::Enable(options_.trace);
    if (options_.answerBoxes) CMsgDlg::AnswerEvery(IDOK);
    CMsgProc::Instance()->SetDataObject(&link_);
    hostWnd_.SetQuit([this] { Quit(); });
    hostWnd_.SetLeaveServer([this] { link_.Leave(kLeaveServerMs); });
}

VekClientApp::~VekClientApp() {
    CloseMainWindow();
    if (hostWnd_.m_hWnd) hostWnd_.DestroyWindow();
    // A destroyed window's widgets go on the next turn of the event loop, and after the program's loop
    // there is none: the browser pages among them must go now, before the browser profile, which goes
    // with the application object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CMsgProc::Release();
}

int VekClientApp::Run() {
    const bool started = Start();
    // A quit during the logon has ended the program already, as any quit does.
    if (!started && !quitting_) return 1;
    const int result = started ? QCoreApplication::exec() : 0;
    link_.SetNotifyWindow(nullptr);
    link_.Disconnect();
    return ClientEnd::RowsLost() ? EXIT_ROWS_LOST : result;
}

bool VekClientApp::Start() {
    if (!hostWnd_.CreateHidden() || !LogOn()) return false;
    if (options_.trace) TraceFramesAndLinkLoss();
    if (!OpenMainWindow()) return false;
    if (options_.sendLineTo != 0) SendTestLine();
    return true;
}

CMainWindowDlg* VekClientApp::MainWindow() const {
    return dynamic_cast<CMainWindowDlg*>(CWnd::FromHandlePermanent(mainWnd_));
}

std::string VekClientApp::FormSettingFile(int userId) { return std::to_string(userId) + "\\VekClient.ini"; }

// Between the forms, or before the first one, there is no main window; the
// end is then the same without its steps.
void VekClientApp::Quit() {
    HostTrace::Line("quitting");
    if (CMainWindowDlg* form = MainWindow()) return form->Quit();
    if (quitting_) return ClientEnd::Hasten();
    quitting_ = true;
    ClientEnd::Finish(&hostWnd_);
}

bool VekClientApp::Ending() const {
    const CMainWindowDlg* form = MainWindow();
    return quitting_ || (form && form->Ending());
}

bool VekClientApp::LogOn() { return options_.password.empty() ? LogOnWithDialogs(false) : LogOnFromCommandLine(); }

bool VekClientApp::LogOnFromCommandLine() {
    HostLogon::SetCredentials(link_, options_.userId, options_.password);
    const HostLogon::Outcome outcome = HostLogon::Connect(link_, options_.server, options_.port);
    if (outcome != HostLogon::Outcome::Accepted && !quitting_) ShowFailure(outcome);
    return outcome == HostLogon::Outcome::Accepted;
}

// The login window fills in the link; connecting sends the logon, whose
// answer the logging-in window waits for. A failed logon comes back to the
// login window; the program ends when the operator closes it, or when it is
// asked to end: no login window opens again then (each one checks for a new
// version, and would start the updater beside an ending client).
bool VekClientApp::LogOnWithDialogs(bool failedBefore) {
    link_.SetUserId(options_.userId);
    while (!quitting_ && RunLoginDialog(failedBefore) == IDOK) {
        if (ConnectThroughDialogs()) return true;
        link_.Disconnect();
        HostLogon::DropReplies(link_);
        failedBefore = true;
    }
    return false;
}

bool VekClientApp::ConnectThroughDialogs() {
    if (!link_.Connect(options_.server, static_cast<std::uint16_t>(options_.port))) {
        ShowFailure(HostLogon::Outcome::Unreachable);
        return false;
    }
    const INT_PTR answer = RunLoadingDialog();
    if (answer == IDNO) ShowFailure(HostLogon::Outcome::Refused);
    return answer == IDYES;
}

INT_PTR VekClientApp::RunLoginDialog(bool afterFailedLogon) {
    CLoginDlg login;
    login.m_pData = &link_;
    login.m_pMainWnd = &hostWnd_;
    login.m_bAfterFailedLogon = afterFailedLogon;
    return login.DoModal();
}

INT_PTR VekClientApp::RunLoadingDialog() {
    CLoadingDlg loading;
    loading.m_pData = &link_;
    return loading.DoModal();
}

void VekClientApp::ShowFailure(HostLogon::Outcome outcome) {
    const CString text = LogonFailure::Text(outcome, link_.GetLastError3());
    HostTrace::Line("message box: " + QString::fromStdWString(text.str()).toStdString());
    ShowSkinMessageBox(nullptr, text, L"Vekora", MB_ICONEXCLAMATION, 0);
}

// The main window makes itself the pump's main receiver and takes the
// logon's reply from the link, which comes back by itself when it is lost;
// the window deletes itself once destroyed. It opens in the operator's last form.
bool VekClientApp::OpenMainWindow() {
    // A logon that was under way when the operator quit opens nothing.
    if (quitting_) return false;
    RegisterPageBridge();
    hostWnd_.SetFormSwitch([this](bool classic, UINT tab) { SwitchForm(classic, tab); });
    hostWnd_.SetLogonAgain([this] { LogOnAgain(); });
    const std::string setting = FormSettingFile(link_.GetUserId());
    CMainWindowDlg* form =
        CreateForm(CUtility::Instance()->ReadIniInt(kFormSection, kClassicKey, setting.c_str()) == 1, 0);
    if (!form) return false;
    form->AwaitLogonReply();
    link_.EnableReconnect([this](CData::ReconnectEvent event) { OnReconnectEvent(event); });
    return true;
}

void VekClientApp::CloseMainWindow() {
    link_.EnableReconnect(nullptr);
    link_.SetNotifyWindow(nullptr);
    hostWnd_.SetMainWindow(nullptr);
    if (CWnd* mainWnd = CWnd::FromHandlePermanent(mainWnd_)) mainWnd->DestroyWindow();
    mainWnd_ = nullptr;
}

// The main window did not get its logon's reply. The operator logs on again
// at the login window, whatever way the first logon went; closing that
// window ends the program. A quit meanwhile has ended it already, with the
// end's status.
void VekClientApp::LogOnAgain() {
    if (Ending()) return;
    HostTrace::Line("logging on again");
    CloseMainWindow();
    link_.Disconnect();
    HostLogon::DropReplies(link_);
    if (LogOnWithDialogs(true) && OpenMainWindow()) return;
    if (!quitting_) QCoreApplication::exit(1);
}

CMainWindowDlg* VekClientApp::CreateForm(bool classic, UINT firstTab) {
    CMainWindowDlg* form = nullptr;
    if (classic) {
        form = new CClassicDlg(nullptr, &link_);
    } else {
        auto* tabbed = new VekDeskDlg(nullptr, &link_);
        if (firstTab != 0) tabbed->SetShowDlgID(firstTab);
        form = tabbed;
    }
    form->SetMainpWnd(&hostWnd_);
    const UINT templateId = classic ? static_cast<UINT>(CClassicDlg::IDD) : static_cast<UINT>(VekDeskDlg::IDD);
    if (!form->Create(templateId)) {
        delete form;
        return nullptr;
    }
    form->ShowWindow(SW_SHOW);
    mainWnd_ = form->GetSafeHwnd();
    hostWnd_.SetMainWindow(mainWnd_);
    link_.SetNotifyWindow(mainWnd_);
    return form;
}

// A form that cannot be made leaves the old one in place. The classic form
// has destroyed itself already when it asks for the tabbed one. A new tabbed
// form shows the asked tab as its first: shown at once instead, the tab
// would give way to the first tab, which the window shows on a posted command.
void VekClientApp::SwitchForm(bool classic, UINT tab) {
    // The form that ends the client is not taken away from under its end.
    if (Ending()) return;
    const HWND old = mainWnd_;
    CMainWindowDlg* form = MainWindow();
    const bool alreadyThere = form && (dynamic_cast<CClassicDlg*>(form) != nullptr) == classic;
    if (alreadyThere) {
        if (tab != 0) form->SendMessage(WM_SHOW_TAB, tab);
        return;
    }
    form = CreateForm(classic, tab);
    if (!form) {
        CUtility::Instance()->WriteToLog("VekClient: the other form of the main window could not be made");
        return;
    }
    form->SendMessage(WM_RESUME_LOGON);
    if (CWnd* oldForm = CWnd::FromHandlePermanent(old)) oldForm->DestroyWindow();
    RememberForm(classic);
    HostTrace::Line(classic ? "switched to the classic form" : "switched to the tabbed form");
}

void VekClientApp::RememberForm(bool classic) {
    const std::string setting = FormSettingFile(link_.GetUserId());
    CUtility::Instance()->WriteIniInt(kFormSection, kClassicKey, classic ? 1 : 0, setting.c_str());
}

// Watches without taking anything: frames as the pump hands them out, and
// the link's loss, which the main window is told of itself.
void VekClientApp::TraceFramesAndLinkLoss() {
    CMsgProc::Instance()->SetFrameObserver([](const char* frame, int length) {
        HostTrace::Line("frame " + QString::fromStdWString(FrameSummary::Of(frame, length)).toStdString());
    });
    link_.SetLinkLostHandler([] { HostTrace::Line("link lost"); });
}

// The link comes back by itself after it was lost; the main window hears
// the new logon reply through the pump as it heard the first.
void VekClientApp::OnReconnectEvent(CData::ReconnectEvent event) {
    switch (event) {
    case CData::ReconnectEvent::Trying: {
        CString text(L"正在重新连接…");
        hostWnd_.SendMessage(WM_STATE_TEXT, 0, reinterpret_cast<LPARAM>(&text));
        break;
    }
    case CData::ReconnectEvent::LoggedOnAgain: HostTrace::Line("logged on again"); break;
    case CData::ReconnectEvent::Refused: ShowFailure(HostLogon::Outcome::Refused); break;
    }
}

void VekClientApp::SendTestLine() {
    const std::string line = "hello from " + std::to_string(link_.GetUserId());
    CFrameWriter payload(CFrameWriter::MAX_CAPACITY);
    payload.AppendInt32(options_.sendLineTo);
    payload.AppendBytes(line);
    link_.Send(MSG_CHAT_USER, payload.Payload(), payload.Length());
}
