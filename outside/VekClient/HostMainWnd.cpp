#include "HostMainWnd.h"

#include <QCoreApplication>
#include <QString>

#include "HostMessages.h"
#include "HostTrace.h"

BOOL HostMainWnd::CreateHidden() { return CreateEx(0, nullptr, L"Vek desk", WS_POPUP, RECT{0, 0, 0, 0}, nullptr, 0); }

LRESULT HostMainWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_STATE_TEXT && lParam) {
        OnStateText(*reinterpret_cast<const CString*>(lParam));
        return 0;
    }
    // The main window has already let go of everything; windows left open
    // are destroyed as the program unwinds, so none may refuse the close.
    if (message == WM_CLOSE) {
        QCoreApplication::exit(0);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void HostMainWnd::OnStateText(const CString& text) {
    stateText_ = text;
    HostTrace::Line("state text: " + QString::fromStdWString(text.str()).toStdString());
}
