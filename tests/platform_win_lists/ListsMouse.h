#pragma once
// The clicks a user makes on a list or tree control: the cursor moves to the
// point first, as callers read it back with GetCursorPos.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

#include "CWnd.h"

namespace ListsMouse {

inline void Send(CWnd& control, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    auto* area = qobject_cast<QAbstractScrollArea*>(control.GetWidget());
    QWidget* target = area ? area->viewport() : control.GetWidget();
    const QPoint global = target->mapToGlobal(at);
    QCursor::setPos(global);
    QMouseEvent event(type, at, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void Click(CWnd& control, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    Send(control, QEvent::MouseButtonPress, at, button, button);
    Send(control, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

inline void DoubleClick(CWnd& control, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    Click(control, at, button);
    Send(control, QEvent::MouseButtonDblClick, at, button, button);
    Send(control, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

}  // namespace ListsMouse
