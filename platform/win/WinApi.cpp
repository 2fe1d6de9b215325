/*
 * Provides Windows API functions on top of HandleTable, PostedMessages, MessageLoop and Qt. Calls
 * that take a window handle look the window up when they run. SendMessage, ShowWindow and
 * EnableWindow run their work through PostedMessages::OnUiThread and return its result. The work
 * area and process exit can be replaced for tests, and cursors are Qt cursor shapes packed into
 * handles.
 */
#include "WinApi.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "CWnd.h"
#include "HandleTable.h"
#include "MessageLoop.h"
#include "PostedMessages.h"

namespace {
std::optional<RECT>& WorkAreaOverride() {
    static std::optional<RECT> area;
    return area;
}

std::function<void(UINT)>& ExitProcessOverride() {
    static std::function<void(UINT)> handler;
    return handler;
}
}  // namespace

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The window is found inside the call on the UI thread, so a handle that has gone by then
    // gives 0.
    return PostedMessages::OnUiThread([=]() -> LRESULT {
        CWnd* window = HandleTable::Find(hWnd);
        return window ? window->Dispatch(message, wParam, lParam) : 0;
    });
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A dead handle is refused at once with FALSE.
    if (!HandleTable::IsLive(hWnd)) return FALSE;
    PostedMessages::Instance().Post(hWnd, message, wParam, lParam);
    return TRUE;
}

BOOL IsWindow(HWND hWnd) { return HandleTable::IsLive(hWnd); }

BOOL IsWindowVisible(HWND hWnd) {
    CWnd* window = HandleTable::Find(hWnd);
    return window && window->IsWindowVisible();
}

BOOL ShowWindow(HWND hWnd, int command) {
    return static_cast<BOOL>(PostedMessages::OnUiThread([=]() -> LRESULT {
        CWnd* window = HandleTable::Find(hWnd);
        return window ? window->ShowWindow(command) : FALSE;
    }));
}

BOOL EnableWindow(HWND hWnd, BOOL enable) {
    return static_cast<BOOL>(PostedMessages::OnUiThread([=]() -> LRESULT {
        CWnd* window = HandleTable::Find(hWnd);
        return window ? window->EnableWindow(enable) : FALSE;
    }));
}

BOOL SetWindowText(HWND hWnd, LPCTSTR text) {
    // TRUE once the message is sent, whatever the window does with it.
    if (!IsWindow(hWnd)) return FALSE;
    SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    return TRUE;
}

int GetWindowText(HWND hWnd, LPTSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // The buffer is emptied first, so a window that does not fill it still yields an empty string;
    // the count is what the window returns.
    buffer[0] = L'\0';
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

BOOL SetForegroundWindow(HWND hWnd) {
    CWnd* window = HandleTable::Find(hWnd);
    return window ? window->SetForegroundWindow() : FALSE;
}

HWND GetForegroundWindow() {
    CWnd* window = MessageLoop::WindowOf(QApplication::activeWindow());
    return window ? window->m_hWnd : nullptr;
}

DWORD GetTickCount() {
    // The clock starts on the first call, so ticks count from then.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<DWORD>(clock.elapsed());
}

BOOL GetWorkArea(RECT* area) {
    if (!area) return FALSE;
    if (WorkAreaOverride()) {
        *area = *WorkAreaOverride();
        return TRUE;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Right and bottom are exclusive: a 1920x1040 area at (0,0) gives right 1920 and bottom 1040.
    // Without a screen the area is 1024x768.
    const QRect r = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    *area = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

void SetWorkAreaOverride(const RECT* area) {
    if (area)
        WorkAreaOverride() = *area;
    else
        WorkAreaOverride().reset();
}

int GetSystemMetrics(int index) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect r = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    switch (index) {
        case SM_CXSCREEN: return r.width();
        case SM_CYSCREEN: return r.height();
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CXEDGE:
        case SM_CYEDGE: return 2;
        // Any other metric is 0.
        default: return 0;
    }
}

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    const QPoint p = QCursor::pos();
    point->x = p.x(), point->y = p.y();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    QCursor::setPos(x, y);
    return TRUE;
}

COLORREF GetSysColor(int index) {
    switch (index) {
        case COLOR_WINDOW: return RGB(255, 255, 255);
        case COLOR_WINDOWTEXT:
        case COLOR_BTNTEXT: return RGB(0, 0, 0);
        // Colours not listed are a light grey.
        default: return RGB(240, 240, 240);
    }
}

short GetKeyState(int virtualKey) {
    const Qt::KeyboardModifiers modifiers = MessageLoop::CurrentModifiers();
    bool down = false;
    switch (virtualKey) {
        case VK_SHIFT: down = modifiers & Qt::ShiftModifier; break;
        case VK_CONTROL: down = modifiers & Qt::ControlModifier; break;
        case VK_MENU: down = modifiers & Qt::AltModifier; break;
        default: break;
    }
    // Only the high bit is set, the Windows sign of a pressed key; only Shift, Ctrl and Alt are
    // known, and toggle states are never reported.
    return down ? static_cast<short>(0x8000) : 0;
}

void ExitProcess(UINT exitCode) {
    // A test handler replaces the exit and returns to the caller.
    if (const auto& handler = ExitProcessOverride()) return handler(exitCode);
    // _Exit skips atexit handlers and the destructors of statics, so C streams are flushed here
    // first.
    std::fflush(nullptr);
    std::_Exit(static_cast<int>(exitCode));
}

void SetExitProcessOverride(std::function<void(UINT)> handler) { ExitProcessOverride() = std::move(handler); }

HCURSOR LoadCursor(HINSTANCE, LPCWSTR name) {
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Names are compared as pointers against the IDC_ values; any other name gives the arrow.
    if (name == IDC_HAND) shape = Qt::PointingHandCursor;
    if (name == IDC_IBEAM) shape = Qt::IBeamCursor;
    if (name == IDC_WAIT) shape = Qt::WaitCursor;
    if (name == IDC_CROSS) shape = Qt::CrossCursor;
    if (name == IDC_SIZEWE) shape = Qt::SizeHorCursor;
    if (name == IDC_SIZENS) shape = Qt::SizeVerCursor;
    if (name == IDC_SIZEALL) shape = Qt::SizeAllCursor;
    // A cursor handle is the shape number, offset so that none is null.
    return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(shape) + 1);
}

HCURSOR SetCursor(HCURSOR cursor) {
    QWidget* target = MessageLoop::CursorTarget();
    if (!target || !cursor) return nullptr;
    const auto previous = reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(target->cursor().shape()) + 1);
    // Reverses the packing of LoadCursor. With no cursor target or a null cursor, nothing changes
    // and null is returned.
    target->setCursor(static_cast<Qt::CursorShape>(reinterpret_cast<std::uintptr_t>(cursor) - 1));
    return previous;
}
