/*
 * Turns Qt events on a widget owned by a CWnd into window messages and delivers them. Depending on
 * the window's answer, the widget's own Qt handling (base) runs as well or the event stops there.
 * Handle sorts events by type; HandleViewport and PaintViewport do the same for a scroll area's
 * viewport. A message handler may destroy its window, so after each delivery the code finds the
 * window again from its saved handle through HandleTable before touching it. Painting is bracketed
 * by SetPainting, and layered or colour-keyed windows are drawn from an image instead of through
 * base.
 */
#include "WndEventBridge.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include "CDC.h"
#include "CWnd.h"
#include "HandleTable.h"
#include "MessageLoop.h"

namespace {

// Middle and other buttons have no bit here. Left button with Shift gives 0x0005.
WPARAM MouseKeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    WPARAM state = 0;
    if (buttons & Qt::LeftButton) state |= MK_LBUTTON;
    if (buttons & Qt::RightButton) state |= MK_RBUTTON;
    if (modifiers & Qt::ShiftModifier) state |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) state |= MK_CONTROL;
    return state;
}

// Each coordinate is cut to 16 bits. An x of -5 is sent as 0xFFFB, which GET_X_LPARAM reads back
// as -5; values outside the short range wrap.
LPARAM PointParam(const QPoint& p) { return MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())); }

}  // namespace

// When DeliverFromWidget answers true, the widget's own handling still runs. Otherwise the event
// is accepted and goes no further.
bool WndEventBridge::Deliver(CWnd* window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                             QEvent* event, const BaseHandler& base) {
    if (window->DeliverFromWidget(message, wParam, lParam, nullptr)) return base(event);
    event->accept();
    return true;
}

// A widget with no owning window is handled by Qt alone.
bool WndEventBridge::Handle(QWidget* widget, QEvent* event, const BaseHandler& base) {
    CWnd* window = MessageLoop::OwnerOf(widget);
    if (!window) return base(event);
    switch (event->type()) {
        case QEvent::Paint: return Paint(window, widget, event, base);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: return Mouse(window, widget, static_cast<QMouseEvent*>(event), base);
        case QEvent::Wheel: return Wheel(window, static_cast<QWheelEvent*>(event), base);
        case QEvent::Leave: return Deliver(window, WM_MOUSELEAVE, 0, 0, event, base);
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return Key(window, static_cast<QKeyEvent*>(event), base);
        case QEvent::FocusIn: return Deliver(window, WM_SETFOCUS, 0, 0, event, base);
        case QEvent::FocusOut: return Deliver(window, WM_KILLFOCUS, 0, 0, event, base);
        // Qt applies the change first. The owner is then looked up again and skipped if the widget
        // no longer has one.
        case QEvent::Resize:
        case QEvent::Move: {
            const bool result = base(event);
            if (CWnd* live = MessageLoop::OwnerOf(widget)) live->ReportGeometry();
            return result;
        }
        // WM_SHOWWINDOW goes out only after Qt has shown or hidden the widget, so a handler sees
        // the new state.
        case QEvent::Show: {
            const bool result = base(event);
            if (CWnd* live = MessageLoop::OwnerOf(widget)) live->Dispatch(WM_SHOWWINDOW, TRUE, 0);
            return result;
        }
        case QEvent::Hide: {
            const bool result = base(event);
            if (CWnd* live = MessageLoop::OwnerOf(widget)) live->Dispatch(WM_SHOWWINDOW, FALSE, 0);
            return result;
        }
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate: {
            // The high word says whether the widget is minimised. Activating a minimised window
            // sends MAKEWPARAM(1, 1), that is 0x10001.
            const WORD state = event->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE;
            return Deliver(window, WM_ACTIVATE, MAKEWPARAM(state, widget->isMinimized()), 0, event, base);
        }
        case QEvent::Close:
            // The window decides: by default WM_CLOSE destroys it; Qt only
            // ever hides or keeps it. The window manager's close (its close
            // button, Alt+F4) comes as the system command, whose default
            // sends WM_CLOSE; a close the program asks for is WM_CLOSE itself.
            event->ignore();
            if (event->spontaneous()) {
                window->DeliverFromWidget(WM_SYSCOMMAND, SC_CLOSE, 0, nullptr);
            } else {
                window->DeliverFromWidget(WM_CLOSE, 0, 0, nullptr);
            }
            return true;
        default: return base(event);
    }
}

// Only mouse and wheel events are turned into messages here. Painting of the viewport goes through
// PaintViewport.
bool WndEventBridge::HandleViewport(QWidget* area, QEvent* event, const BaseHandler& base) {
    CWnd* window = MessageLoop::OwnerOf(area);
    if (!window) return base(event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: return Mouse(window, area, static_cast<QMouseEvent*>(event), base);
        case QEvent::Wheel: return Wheel(window, static_cast<QWheelEvent*>(event), base);
        default: return base(event);
    }
}

// Drawing is pointed at the viewport rather than the scroll area while painting. The target is
// cleared only if the window outlived its paint handlers.
bool WndEventBridge::PaintViewport(QAbstractScrollArea* area, QEvent* event, const BaseHandler& base) {
    CWnd* window = MessageLoop::OwnerOf(area);
    if (!window) return base(event);
    const HWND self = window->m_hWnd;
    window->SetPaintTarget(area->viewport());
    const bool result = Paint(window, area->viewport(), event, base);
    if (CWnd* live = HandleTable::Find(self)) live->SetPaintTarget(nullptr);
    return result;
}

// The checks run in order: a layered picture wins, then a colour key, then ordinary painting.
// Source composition makes the picture's alpha replace the widget's pixels instead of blending
// with them.
bool WndEventBridge::Paint(CWnd* window, QWidget* widget, QEvent* event, const BaseHandler& base) {
    if (const QImage* picture = window->LayeredPicture()) {
        QPainter painter(widget);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, *picture);
        return true;
    }
    if (window->ColourKey()) {
        PaintColourKeyed(window, widget, *window->ColourKey());
        return true;
    }
    const HWND self = window->m_hWnd;
    window->SetPainting(true);
    {
        // The erase context is scoped so that it is destroyed before WM_PAINT starts.
        CDC eraseDc(widget);
        window->DeliverFromWidget(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&eraseDc), 0, nullptr);
    }
    // The erase handler may have destroyed the window. If it did, no WM_PAINT is sent and the
    // result stays true, without calling base.
    CWnd* live = HandleTable::Find(self);
    bool result = true;
    if (live && live->DeliverFromWidget(WM_PAINT, 0, 0, nullptr)) result = base(event);
    if ((live = HandleTable::Find(self))) live->SetPainting(false);
    return result;
}

// Erasing and painting both go into an image that starts fully transparent. Then every pixel that
// exactly equals the opaque key colour is cleared. For RGB(255, 0, 255) the key pixel is qRgb(255,
// 0, 255), 0xFFFF00FF. If a handler destroys the window, nothing is drawn.
void WndEventBridge::PaintColourKeyed(CWnd* window, QWidget* widget, COLORREF key) {
    const HWND self = window->m_hWnd;
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    window->SetPaintTarget(&image);
    window->SetPainting(true);
    {
        CDC eraseDc(&image);
        window->DeliverFromWidget(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&eraseDc), 0, nullptr);
    }
    if (CWnd* live = HandleTable::Find(self)) live->DeliverFromWidget(WM_PAINT, 0, 0, nullptr);
    CWnd* live = HandleTable::Find(self);
    if (!live) return;
    live->SetPainting(false);
    live->SetPaintTarget(nullptr);
    const QRgb keyed = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == keyed) line[x] = qRgba(0, 0, 0, 0);
    }
    QPainter painter(widget);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image);
}

bool WndEventBridge::Mouse(CWnd* window, QWidget* widget, QMouseEvent* event, const BaseHandler& base) {
    const HWND self = window->m_hWnd;
    const QPoint local = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    // Every mouse event is hit-tested, so that a release or double click goes where its press went.
    const LRESULT hit = window->SendMessage(WM_NCHITTEST, 0, PointParam(global));
    // A transparent hit is handed beneath before anything else, including cursor and caption
    // handling.
    if (hit == HTTRANSPARENT) return PassBeneath(widget, event);
    // The hit-test handler may have destroyed the window; the event is then swallowed.
    if (!HandleTable::IsLive(self)) return true;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove) {
        // A left press on the caption becomes a non-client message and sends no client button
        // message.
        if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton && hit == HTCAPTION) {
            window->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, PointParam(global));
            event->accept();
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            MessageLoop::SetCursorTarget(widget);
            // The low word holds the hit-test answer and the high word the triggering message.
            const LPARAM where = MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(WM_MOUSEMOVE));
            window->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(self), where);
            // The WM_SETCURSOR handler may destroy the window; the move is then dropped.
            if (!(window = HandleTable::Find(self))) return true;
        }
    }
    const UINT message = MessageLoop::MouseMessage(event);
    // Events that MouseMessage does not map go to Qt untouched.
    if (!message) return base(event);
    // Client messages carry the point local to the widget, while the hit test above used the
    // global point.
    return Deliver(window, message, MouseKeyState(event->buttons(), event->modifiers()), PointParam(local), event, base);
}

// A window that is transparent to the mouse lets the window stacked beneath it
// among its siblings take the event, as a caption label laid over a button does.
bool WndEventBridge::PassBeneath(QWidget* widget, QMouseEvent* event) {
    // With no sibling beneath, the event is ignored and false is returned, leaving it to Qt.
    QWidget* parent = widget->parentWidget();
    const QPoint global = event->globalPosition().toPoint();
    QWidget* beneath = parent ? SiblingBeneath(parent, widget, parent->mapFromGlobal(global)) : nullptr;
    if (!beneath) {
        event->ignore();
        return false;
    }
    // The event is re-aimed at the deepest child under the point, in that child's coordinates. Its
    // acceptance is copied back to the original event.
    QWidget* target = beneath->childAt(beneath->mapFromGlobal(global));
    if (!target) target = beneath;
    QMouseEvent passed(event->type(), target->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                       event->button(), event->buttons(), event->modifiers());
    QApplication::sendEvent(target, &passed);
    event->setAccepted(passed.isAccepted());
    return true;
}

// The search walks down from the sibling just below the widget. It skips top-level windows, hidden
// widgets and any widget whose geometry, in the parent's coordinates, misses the point. A widget
// that is not among the children gives index -1, so the loop does not run.
QWidget* WndEventBridge::SiblingBeneath(QWidget* parent, QWidget* widget, QPoint point) {
    const QObjectList& siblings = parent->children();  // in stacking order, the topmost last
    for (qsizetype i = siblings.indexOf(widget) - 1; i >= 0; --i) {
        auto* sibling = qobject_cast<QWidget*>(siblings[i]);
        if (sibling && !sibling->isWindow() && sibling->isVisible() && sibling->geometry().contains(point))
            return sibling;
    }
    return nullptr;
}

// Unlike client mouse messages, the wheel carries the global point. The vertical delta is a signed
// short in the high word: 120 is 0x0078 and -120 is 0xFF88. The key bits are in the low word.
bool WndEventBridge::Wheel(CWnd* window, QWheelEvent* event, const BaseHandler& base) {
    const QPoint global = event->globalPosition().toPoint();
    const WORD keys = static_cast<WORD>(MouseKeyState(event->buttons(), event->modifiers()));
    const WPARAM wParam = MAKEWPARAM(keys, static_cast<WORD>(static_cast<short>(event->angleDelta().y())));
    return Deliver(window, WM_MOUSEWHEEL, wParam, PointParam(global), event, base);
}

// With Alt held, the key messages become the SYS variants, and no WM_CHAR follows.
bool WndEventBridge::Key(CWnd* window, QKeyEvent* event, const BaseHandler& base) {
    const bool alt = event->modifiers() & Qt::AltModifier;
    const bool press = event->type() == QEvent::KeyPress;
    const UINT message = press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    const UINT key = MessageLoop::VirtualKey(event);
    // The low word is 1 and the high word is 0.
    const LPARAM flags = MAKELPARAM(1, 0);
    const HWND self = window->m_hWnd;
    // A key message the window consumes stops there, and no WM_CHAR is sent.
    if (!window->DeliverFromWidget(message, key, flags, nullptr)) {
        event->accept();
        return true;
    }
    const QString text = event->text();
    // Only a press whose first character is printable gets a WM_CHAR. The A key sends WM_KEYDOWN
    // and then WM_CHAR 0x61; Enter's text is a control character, so it sends none.
    if (press && !alt && !text.isEmpty() && text.at(0).isPrint()) {
        CWnd* live = HandleTable::Find(self);
        // A WM_CHAR the window consumes ends the event. Otherwise the widget's own key handling
        // runs.
        if (live && !live->DeliverFromWidget(WM_CHAR, text.at(0).unicode(), flags, nullptr)) {
            event->accept();
            return true;
        }
    }
    return base(event);
}
