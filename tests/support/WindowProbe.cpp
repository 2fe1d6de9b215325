#include "WindowProbe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

void SendMouse(CWnd* window, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QWidget* widget = window->GetWidget();
    QWidget* target = widget->childAt(x, y) ? widget->childAt(x, y) : widget;
    const QPoint local = target->mapFrom(widget, QPoint(x, y));
    QMouseEvent event(type, local, widget->mapToGlobal(QPoint(x, y)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

}  // namespace

void WindowProbe::ProcessEvents(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (clock.elapsed() < milliseconds);
}

bool WindowProbe::SaveAsPng(CWnd* window, const QString& path) {
    QWidget* widget = window ? window->GetWidget() : nullptr;
    return widget && widget->grab().save(path, "PNG");
}

void WindowProbe::LeftPress(CWnd* window, int x, int y) {
    SendMouse(window, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
}

void WindowProbe::MouseMoveTo(CWnd* window, int x, int y, Qt::MouseButtons buttons) {
    SendMouse(window, QEvent::MouseMove, x, y, Qt::NoButton, buttons);
}

void WindowProbe::LeftRelease(CWnd* window, int x, int y) {
    SendMouse(window, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
}

void WindowProbe::LeftClick(CWnd* window, int x, int y) {
    LeftPress(window, x, y);
    LeftRelease(window, x, y);
}

void WindowProbe::Key(CWnd* window, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QWidget* widget = window->GetWidget();
    QWidget* target = widget->focusWidget() ? widget->focusWidget() : widget;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}
