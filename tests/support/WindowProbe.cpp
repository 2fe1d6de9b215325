#include "WindowProbe.h"

#include <cmath>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

void SendMouse(QWidget* widget, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons) {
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

bool WindowProbe::HoldsItsText(CWnd* window) {
    QWidget* widget = window ? window->GetWidget() : nullptr;
    if (!widget) return false;
    CString text;
    window->GetWindowText(text);
    const QFontMetricsF metrics(widget->font());
    return std::ceil(metrics.horizontalAdvance(QString::fromStdWString(text.str()))) <= widget->contentsRect().width();
}

void WindowProbe::LeftPress(CWnd* window, int x, int y) {
    SendMouse(window->GetWidget(), QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
}

void WindowProbe::MouseMoveTo(CWnd* window, int x, int y, Qt::MouseButtons buttons) {
    SendMouse(window->GetWidget(), QEvent::MouseMove, x, y, Qt::NoButton, buttons);
}

void WindowProbe::LeftRelease(CWnd* window, int x, int y) {
    SendMouse(window->GetWidget(), QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
}

Qt::CursorShape WindowProbe::CursorAfterMoveOver(CWnd* control) {
    QWidget* widget = control->GetWidget();
    const QPoint middle = widget->rect().center();
    SendMouse(widget, QEvent::MouseMove, middle.x(), middle.y(), Qt::NoButton, Qt::NoButton);
    QWidget* under = widget->childAt(middle) ? widget->childAt(middle) : widget;
    return under->cursor().shape();
}

void WindowProbe::LeftClick(CWnd* window, int x, int y) {
    LeftPress(window, x, y);
    LeftRelease(window, x, y);
}

void WindowProbe::LeftClickTakingFocus(CWnd* window, int x, int y) {
    QWidget* top = window->GetWidget();
    for (QWidget* under = top->childAt(x, y); under && under != top; under = under->parentWidget()) {
        if (under->isEnabled() && (under->focusPolicy() & Qt::ClickFocus)) {
            under->setFocus(Qt::MouseFocusReason);
            break;
        }
    }
    LeftClick(window, x, y);
}

void WindowProbe::Key(CWnd* window, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QWidget* widget = window->GetWidget();
    QWidget* target = widget->focusWidget() ? widget->focusWidget() : widget;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

bool WindowProbe::ClickCalendarDay(CWnd* calendar, int day) { return ClickCalendarDay(calendar->GetWidget(), day); }

// The day's cell is the one with its number after the month's 1.
bool WindowProbe::ClickCalendarDay(QWidget* calendar, int day) {
    auto* view = calendar->findChild<QAbstractItemView*>();
    if (!view) return false;
    const QAbstractItemModel* model = view->model();
    bool inMonth = false;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            const QString text = cell.data().toString();
            inMonth = inMonth || text == QStringLiteral("1");
            if (!inMonth || text != QString::number(day)) continue;
            const QPoint centre = view->viewport()->mapTo(calendar, view->visualRect(cell).center());
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                SendMouse(calendar, type, centre.x(), centre.y(), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton);
            return true;
        }
    }
    return false;
}
