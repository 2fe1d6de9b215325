#include "VekClientApp.h"

#include <QCoreApplication>
#include <QString>

#include "CFrameWriter.h"
#include "CMsgProc.h"
#include "HostLogon.h"
#include "HostMainWnd.h"
#include "HostTrace.h"
#include "MsgCodes.h"
#include "SystemMessageBox.h"

VekClientApp::VekClientApp(HostOptions options) : options_(std::move(options)) {
    HostTrace::Enable(options_.trace);
    CMsgProc::Instance()->SetDataObject(&link_);
}

VekClientApp::~VekClientApp() { CMsgProc::Release(); }

int VekClientApp::Run() {
    if (!LogOn()) return 1;
    return RunMainWindow();
}

bool VekClientApp::LogOn() {
    HostLogon::SetCredentials(link_, options_.userId, options_.password);
    const std::wstring server = QString::fromStdString(options_.server).toStdWString() + L":" +
                                std::to_wstring(options_.port);
    switch (HostLogon::Connect(link_, options_.server, options_.port)) {
        case HostLogon::Outcome::Accepted: return true;
        case HostLogon::Outcome::Unreachable: ShowFailure(L"Cannot reach the server " + server + L"."); break;
        case HostLogon::Outcome::NoAnswer: ShowFailure(L"The server " + server + L" did not answer the logon."); break;
        case HostLogon::Outcome::Refused:
            ShowFailure(L"The server refused the logon (error " + std::to_wstring(link_.GetLastError3()) + L").");
            break;
    }
    return false;
}

void VekClientApp::ShowFailure(const std::wstring& text) {
    HostTrace::Line("message box: " + QString::fromStdWString(text).toStdString());
    if (options_.answerBoxes) SystemMessageBox::AnswerNext(IDOK);
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONERROR);
}

int VekClientApp::RunMainWindow() {
    HostMainWnd mainWnd(options_.userId);
    if (!mainWnd.CreateAndShow()) return 1;
    CMsgProc::Instance()->SetMainWnd(&mainWnd);
    link_.SetNotifyWindow(mainWnd.m_hWnd);
    if (options_.sendLineTo != 0) SendTestLine();
    const int result = QCoreApplication::exec();
    link_.SetNotifyWindow(nullptr);
    link_.Disconnect();
    return result;
}

void VekClientApp::SendTestLine() {
    const std::string line = "hello from " + std::to_string(options_.userId);
    CFrameWriter payload(CFrameWriter::MAX_CAPACITY);
    payload.AppendInt32(options_.sendLineTo);
    payload.AppendBytes(line);
    link_.Send(MSG_CHAT_USER, payload.Payload(), payload.Length());
}
