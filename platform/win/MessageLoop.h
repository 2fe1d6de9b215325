#pragma once
// What the system's message loop did around the windows: every key goes
// through PreTranslateMessage of its window and the window's parents first,
// and a caption press moves the window.
#include <QObject>
#include <QPoint>
#include <QPointer>

#include "WinDefs.h"

class QKeyEvent;
class QWidget;
class CWnd;

class MessageLoop : public QObject {
public:
    static void Install();
    // The window that owns exactly this widget.
    static CWnd* OwnerOf(const QWidget* widget);
    // The window that owns this widget or its nearest owned ancestor.
    static CWnd* WindowOf(const QWidget* widget);
    static UINT VirtualKey(const QKeyEvent* event);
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
    bool FollowMove(QEvent* event);

    QPointer<QWidget> cursorTarget_;
    QPointer<QWidget> moving_;
    QPoint moveGrabOffset_;
    Qt::KeyboardModifiers modifiers_;
};
