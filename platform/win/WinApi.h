#pragma once
// Free functions of the window model that work on handles, as the host and the
// link use them. A handle that names no live window makes them fail quietly.
#include "WinDefs.h"

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL IsWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL ShowWindow(HWND hWnd, int command);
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
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
