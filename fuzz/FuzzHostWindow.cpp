#include "FuzzHostWindow.h"

bool FuzzHostWindow::Create() { return CreateEx(0, nullptr, L"host", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0); }

LRESULT FuzzHostWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE || message >= WM_USER) return 0;
    return CWnd::WindowProc(message, wParam, lParam);
}
