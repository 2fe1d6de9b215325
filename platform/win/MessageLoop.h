#pragma once
// What the system's message loop did around the windows: every key goes
// through PreTranslateMessage of its window and the window's parents first,
// and a caption press moves the window.
#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include "WinDefs.h"

class QKeyEvent;
class QMouseEvent;
class QWidget;
class CWnd;

class MessageLoop : public QObject {
public:
    static void Install();
    // Makes the widget the window's own, until Disown or until the widget is
    // destroyed.
    static void Own(QWidget* widget, HWND handle);
    static void Disown(const QWidget* widget);
    // The window that owns exactly this widget.
    static CWnd* OwnerOf(const QWidget* widget);
    // The window that owns this widget or its nearest owned ancestor.
    static CWnd* WindowOf(const QWidget* widget);
    static UINT VirtualKey(const QKeyEvent* event);
    // The WM_ mouse message of a Qt mouse event, or 0 for other buttons.
    static UINT MouseMessage(const QMouseEvent* event);
    static Qt::KeyboardModifiers CurrentModifiers();
    // The widget whose cursor SetCursor sets: the one under the mouse now.
    static void SetCursorTarget(QWidget* widget);
    static QWidget* CursorTarget();
    // Moves a top-level window with the mouse until the button is released.
    static void StartWindowMove(QWidget* window, QPoint grabbedAt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static MessageLoop& Instance();
    bool PreTranslate(QWidget* target, QKeyEvent* event);
    bool PreTranslateMouse(QWidget* target, QMouseEvent* event);
    static bool WalkPreTranslate(CWnd* window, MSG* msg);
    bool FollowMove(QEvent* event);
    void FollowActivation(QWidget* window, bool activated);

    // What tells one mouse event apart from the same one travelling on.
    struct MouseSeen {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPoint global;
        Qt::MouseButtons buttons;
        bool operator==(const MouseSeen&) const = default;
    };
    MouseSeen lastMouse_;
    QPointer<QWidget> lastMouseTarget_;

    QPointer<QWidget> cursorTarget_;
    QPointer<QWidget> moving_;
    // The last window of ours that took the activation, while the program
    // has it.
    QPointer<QWidget> lastActive_;
    QPoint moveGrabOffset_;
    Qt::KeyboardModifiers modifiers_;
};
