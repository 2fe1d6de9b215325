#pragma once
// Free functions of the window model that work on handles, as the host and the
// link use them. A handle that names no live window makes them fail quietly.
#include <functional>

#include "WinDefs.h"

// Calls from another thread than the user interface's run there, and the
// caller waits for them, as the system does for a window owned by another
// thread. So a worker thread may change windows through these.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL IsWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL ShowWindow(HWND hWnd, int command);
BOOL EnableWindow(HWND hWnd, BOOL enable);
BOOL SetWindowText(HWND hWnd, LPCTSTR text);
// Copies at most size - 1 characters and a terminator; the count copied.
int GetWindowText(HWND hWnd, LPTSTR buffer, int size);
BOOL SetForegroundWindow(HWND hWnd);
HWND GetForegroundWindow();
DWORD GetTickCount();
// The work area of the primary screen: the screen less the task bar. Tests may
// set it, since no offscreen screen has a task bar.
BOOL GetWorkArea(RECT* area);
void SetWorkAreaOverride(const RECT* area);
int GetSystemMetrics(int index);
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
// A thin border (WS_BORDER) and a sunken edge (WS_EX_CLIENTEDGE) are 1 and 2
// pixels thick.
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
BOOL GetCursorPos(POINT* point);
COLORREF GetSysColor(int index);
// Whether a key is down now: the high bit (0x8000) is set when it is.
short GetKeyState(int virtualKey);
HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name);
HCURSOR SetCursor(HCURSOR cursor);
// Standard cursors, passed to LoadCursor with no instance.
#define IDC_ARROW (reinterpret_cast<LPCWSTR>(32512))
#define IDC_IBEAM (reinterpret_cast<LPCWSTR>(32513))
#define IDC_WAIT (reinterpret_cast<LPCWSTR>(32514))
#define IDC_CROSS (reinterpret_cast<LPCWSTR>(32515))
#define IDC_SIZEWE (reinterpret_cast<LPCWSTR>(32644))
#define IDC_SIZENS (reinterpret_cast<LPCWSTR>(32645))
#define IDC_SIZEALL (reinterpret_cast<LPCWSTR>(32646))
#define IDC_HAND (reinterpret_cast<LPCWSTR>(32649))
BOOL SetCursorPos(int x, int y);
// Ends the process at once with the exit code: other threads end with it and
// no static object is destroyed. Tests divert it with SetExitProcessOverride
// (null restores it); the call then returns.
void ExitProcess(UINT exitCode);
void SetExitProcessOverride(std::function<void(UINT)> handler);
