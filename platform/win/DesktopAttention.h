#pragma once
// The desktop's attention request for a top-level window: its task-bar entry
// is marked (or flashes) until the window is activated. Nothing happens for
// the active window.
#include <functional>

class QWidget;

class DesktopAttention {
public:
    static void Request(QWidget* window);

    // Tests: when set, each request goes to this function instead of to the
    // desktop. An empty function restores the desktop's.
    static void SetRequestForTesting(std::function<void(QWidget*)> request);
};
