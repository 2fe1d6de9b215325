#include "HostMainWnd.h"

#include <QCoreApplication>
#include <QString>
#include <string>

#include "CData.h"
#include "CMsgProc.h"
#include "FrameSummary.h"
#include "HostTrace.h"
#include "LoginMessages.h"

namespace {

constexpr UINT kReceiveEveryMs = 200;
constexpr int kMostFramesShown = 500;

const bool registered = DialogTemplates::Register(DialogTemplate{
    HostMainWnd::IDD, 480, 360, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_CENTER, 0, L"Vek desk",
    {
        {HostMainWnd::IDC_OPERATOR, L"Static", {12, 12, 468, 32}, SS_LEFT, L""},
        {HostMainWnd::IDC_LINK_STATE, L"Static", {12, 36, 468, 56}, SS_LEFT, L""},
        {HostMainWnd::IDC_FRAMES, L"ListBox", {12, 64, 468, 348}, WS_BORDER | WS_VSCROLL, L""},
    }});

std::string Utf8(const std::wstring& text) { return QString::fromStdWString(text).toStdString(); }

}  // namespace

HostMainWnd::HostMainWnd(int userId) : CDialog(IDD), userId_(userId) {}

BOOL HostMainWnd::CreateHidden() { return Create(IDD); }

void HostMainWnd::ShowLoggedOn(int userId) {
    userId_ = userId;
    operatorText_.SetWindowText((L"Operator " + std::to_wstring(userId_) + L" logged on").c_str());
    linkStateText_.SetWindowText(L"Link up");
    SetTimer(TIMER_RECEIVE, kReceiveEveryMs);
    ShowWindow(SW_SHOW);
}

BOOL HostMainWnd::CreateAndShow() {
    if (!CreateHidden()) return FALSE;
    ShowLoggedOn(userId_);
    return TRUE;
}

void HostMainWnd::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_OPERATOR, operatorText_);
    DDX_Control(dx, IDC_LINK_STATE, linkStateText_);
    DDX_Control(dx, IDC_FRAMES, frames_);
}

void HostMainWnd::OnTimer(UINT_PTR id) {
    if (id == TIMER_RECEIVE) CMsgProc::Instance()->LoopReceiver();
}

bool HostMainWnd::OnRead(const char* frame, const int& length) {
    const std::wstring summary = FrameSummary::Of(frame, length);
    AddFrameLine(summary);
    HostTrace::Line("frame " + Utf8(summary));
    return true;
}

void HostMainWnd::AddFrameLine(const std::wstring& line) {
    if (frames_.GetCount() >= kMostFramesShown) frames_.DeleteString(0);
    frames_.SetCurSel(frames_.AddString(line.c_str()));
}

LRESULT HostMainWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LINK_STATE && wParam == static_cast<WPARAM>(-1)) {
        OnLinkLost();
        return 0;
    }
    if (message == WM_STATE_TEXT && lParam) {
        OnStateText(*reinterpret_cast<const CString*>(lParam));
        return 0;
    }
    if (message == WM_CLOSE) {
        DestroyWindow();
        QCoreApplication::quit();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void HostMainWnd::OnLinkLost() {
    linkStateText_.SetWindowText(L"Link lost");
    HostTrace::Line("link lost");
}

void HostMainWnd::OnStateText(const CString& text) {
    linkStateText_.SetWindowText(text);
    HostTrace::Line("state text: " + Utf8(text.str()));
}

void HostMainWnd::OnDestroy() {
    KillTimer(TIMER_RECEIVE);
    CMsgProc::Instance()->EraseCWndThis(this);
    CDialog::OnDestroy();
}
