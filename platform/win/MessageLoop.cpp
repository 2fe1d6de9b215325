#include "MessageLoop.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "CWnd.h"
#include "HandleTable.h"

MessageLoop& MessageLoop::Instance() {
    static MessageLoop* loop = new MessageLoop;
    return *loop;
}

void MessageLoop::Install() {
    static bool installed = false;
    if (installed || !qApp) return;
    installed = true;
    qApp->installEventFilter(&Instance());
}

namespace {

// Each owned widget's window handle. Looked up for every child on every
// GetDlgItem, so a hash rather than a named widget property, whose look-up
// first searches the class's static properties by name. Never destroyed:
// widgets may still go after static destructors ran.
QHash<const QObject*, HWND>& Owners() {
    static auto* owners = new QHash<const QObject*, HWND>;
    return *owners;
}

}  // namespace

void MessageLoop::Own(QWidget* widget, HWND handle) {
    QHash<const QObject*, HWND>& owners = Owners();
    const bool watched = owners.contains(widget);
    owners.insert(widget, handle);
    if (!watched) QObject::connect(widget, &QObject::destroyed, [](QObject* gone) { Owners().remove(gone); });
}

void MessageLoop::Disown(const QWidget* widget) { Owners().remove(widget); }

CWnd* MessageLoop::OwnerOf(const QWidget* widget) {
    if (!widget) return nullptr;
    const HWND handle = Owners().value(widget, nullptr);
    return handle ? HandleTable::Find(handle) : nullptr;
}

CWnd* MessageLoop::WindowOf(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (CWnd* window = OwnerOf(widget)) return window;
    return nullptr;
}

UINT MessageLoop::VirtualKey(const QKeyEvent* event) {
    const int key = event->key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return static_cast<UINT>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Delete: return VK_DELETE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_End: return VK_END;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_Shift: return VK_SHIFT;
        case Qt::Key_Control: return VK_CONTROL;
        case Qt::Key_Alt: return VK_MENU;
        default: return static_cast<UINT>(event->nativeVirtualKey());
    }
}

Qt::KeyboardModifiers MessageLoop::CurrentModifiers() {
    return Instance().modifiers_ | QGuiApplication::queryKeyboardModifiers();
}

void MessageLoop::SetCursorTarget(QWidget* widget) { Instance().cursorTarget_ = widget; }

QWidget* MessageLoop::CursorTarget() { return Instance().cursorTarget_; }

void MessageLoop::StartWindowMove(QWidget* window, QPoint grabbedAt) {
    if (!window) return;
    window->activateWindow();
    if (window->windowHandle() && window->windowHandle()->startSystemMove()) return;
    // Platforms without a system move (offscreen, some compositors): follow
    // the mouse ourselves until the button goes up.
    MessageLoop& loop = Instance();
    loop.moving_ = window;
    loop.moveGrabOffset_ = grabbedAt - window->pos();
}

// The filter sees every object's events, including objects that Qt WebEngine
// is still building or tearing down; their dynamic type is not yet (or no
// longer) a QObject subclass, which UBSan's vptr check would take for a fault.
__attribute__((no_sanitize("vptr"))) bool MessageLoop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            modifiers_ = key->modifiers();
            if (!watched->isWidgetType()) return false;
            return PreTranslate(static_cast<QWidget*>(watched), key);
        }
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            if (FollowMove(event)) return true;
            if (!watched->isWidgetType()) return false;
            return PreTranslateMouse(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        }
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                FollowActivation(static_cast<QWidget*>(watched), event->type() == QEvent::WindowActivate);
            return false;
        default: return false;
    }
}

// A window that takes no activation (a toast) never becomes the foreground
// window. Platforms that activate every window they show (Qt's offscreen
// one, window managers that ignore the hint) have it handed back to the
// window of ours that had it; never to a minimised one, and never while
// another program has the activation.
void MessageLoop::FollowActivation(QWidget* window, bool activated) {
    if (!activated) {
        if (!QApplication::activeWindow()) lastActive_ = nullptr;
        return;
    }
    if (!(window->windowFlags() & Qt::WindowDoesNotAcceptFocus)) {
        lastActive_ = window;
        return;
    }
    if (lastActive_ && lastActive_->isVisible() && !lastActive_->isMinimized()) lastActive_->activateWindow();
}

bool MessageLoop::FollowMove(QEvent* event) {
    if (!moving_ || (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease)) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonRelease) {
        moving_ = nullptr;
        return false;
    }
    if (!(mouse->buttons() & Qt::LeftButton)) {
        moving_ = nullptr;
        return false;
    }
    moving_->move(mouse->globalPosition().toPoint() - moveGrabOffset_);
    return true;
}

__attribute__((no_sanitize("vptr"))) bool MessageLoop::PreTranslate(QWidget* target, QKeyEvent* event) {
    // A key travels up the widgets that may take it; the loop sees it once,
    // at the widget it was sent to first.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != target && target->isAncestorOf(focus)) return false;
    CWnd* window = WindowOf(target);
    if (!window) return false;
    const bool alt = event->modifiers() & Qt::AltModifier;
    const bool press = event->type() == QEvent::KeyPress;
    MSG msg;
    msg.message = press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    msg.wParam = VirtualKey(event);
    msg.lParam = MAKELPARAM(1, 0);
    msg.hwnd = window->m_hWnd;
    return WalkPreTranslate(window, &msg);
}

__attribute__((no_sanitize("vptr"))) bool MessageLoop::PreTranslateMouse(QWidget* target, QMouseEvent* event) {
    const UINT message = MouseMessage(event);
    if (!message) return false;
    // An ignored mouse event travels on to the parent widget; the loop sees
    // it once, at the widget under the pointer.
    const MouseSeen seen{event->type(), event->timestamp(), event->globalPosition().toPoint(), event->buttons()};
    if (lastMouseTarget_ && lastMouseTarget_ != target && seen == lastMouse_ && target->isAncestorOf(lastMouseTarget_))
        return false;
    lastMouse_ = seen;
    lastMouseTarget_ = target;
    // A window that takes a move here may set the cursor for the widget under it.
    if (event->type() == QEvent::MouseMove) cursorTarget_ = target;
    CWnd* window = WindowOf(target);
    if (!window || !window->GetWidget()) return false;
    const QPoint local = window->GetWidget()->mapFromGlobal(seen.global);
    MSG msg;
    msg.hwnd = window->m_hWnd;
    msg.message = message;
    msg.wParam = (event->buttons() & Qt::LeftButton ? MK_LBUTTON : 0) | (event->buttons() & Qt::RightButton ? MK_RBUTTON : 0);
    msg.lParam = MAKELPARAM(static_cast<WORD>(local.x()), static_cast<WORD>(local.y()));
    msg.pt = POINT{seen.global.x(), seen.global.y()};
    return WalkPreTranslate(window, &msg);
}

UINT MessageLoop::MouseMessage(const QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton, right = event->button() == Qt::RightButton;
    switch (event->type()) {
        case QEvent::MouseMove: return WM_MOUSEMOVE;
        case QEvent::MouseButtonPress: return left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : 0;
        case QEvent::MouseButtonRelease: return left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : 0;
        case QEvent::MouseButtonDblClick: return left ? WM_LBUTTONDBLCLK : right ? WM_RBUTTONDBLCLK : 0;
        default: return 0;
    }
}

// Offers the message to the window and its parents up to the top-level one,
// as the message loop does; true when one of them took it.
bool MessageLoop::WalkPreTranslate(CWnd* window, MSG* msg) {
    std::vector<HWND> chain;
    for (CWnd* w = window; w; w = w->GetParent()) {
        chain.push_back(w->m_hWnd);
        if (!(w->GetStyle() & WS_CHILD)) break;
    }
    for (HWND handle : chain) {
        CWnd* w = HandleTable::Find(handle);
        if (!w) return true;
        if (w->PreTranslateMessage(msg)) return true;
    }
    return false;
}
