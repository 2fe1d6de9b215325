/*
 * Gives each window object a Qt widget and a handle in the handle table, and runs every message
 * along one path. Dispatch or DeliverFromWidget pushes a frame; Filtered lets an installed message
 * filter look first; WindowProc then tries OnWndMsg's handlers and falls back to DefWindowProc.
 * The default handlers call Default(), which replays the innermost frame's message into
 * DefWindowProc. For messages from the widget, DeliverFromWidget tells the caller whether
 * DefWindowProc was reached. Creation attaches the widget and sends WM_CREATE. Destruction sends
 * WM_DESTROY, destroys the children, and then WM_NCDESTROY releases the widget and calls
 * PostNcDestroy. Since a handler may destroy its window, code that goes on afterwards checks the
 * saved handle with HandleTable::IsLive.
 */
#include "CWnd.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "CBitmap.h"
#include "CClientDC.h"
#include "CDC.h"
#include "CFont.h"
#include "CRgn.h"
#include "DesktopAttention.h"
#include "CScrollBar.h"
#include "HandleTable.h"
#include "SystemMenu.h"
#include "MessageLoop.h"
#include "PostedMessages.h"
#include "ScrollArea.h"
#include "SystemMessageBox.h"
#include "WndWidget.h"

namespace {

// The messages being handled, innermost last; Default() and the widget bridge
// read the top one. Kept outside the windows, since a handler may delete its
// window before the message returns.
struct MessageFrame {
    MSG msg;
    // True only for messages delivered from the widget; only those frames record defaultReached.
    bool fromWidget = false;
    // Set by DefWindowProc when it runs for this frame's window and message.
    bool defaultReached = false;
};

std::vector<MessageFrame>& Frames() {
    // Each thread has its own stack. Frames nest as handlers send further messages, and each is
    // popped when its message returns.
    thread_local std::vector<MessageFrame> frames;
    return frames;
}

// The scroll bar control that sent a scroll request, if any.
CScrollBar* ScrollBarOf(LPARAM lParam) {
    return HandleTable::FindAs<CScrollBar>(reinterpret_cast<HWND>(lParam));
}

// A scroll request that its parent leaves alone goes back to the scroll bar
// control that sent it; true when the control took it.
bool ReflectScroll(CWnd& parent, UINT message, UINT code, UINT pos, CScrollBar* bar) {
    // Only a scroll bar that is a child of this window gets the request back. The bar's own handle
    // goes in lParam, and its LRESULT is dropped; only whether it handled the request counts.
    if (!bar || bar->GetParent() != &parent) return false;
    LRESULT ignored = 0;
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos));
    return bar->OnChildNotify(message, wParam, reinterpret_cast<LPARAM>(bar->m_hWnd), &ignored);
}

}  // namespace

CWnd::CWnd() = default;

CWnd::~CWnd() {
    if (m_hWnd) DestroyWindow();
}

// ---------------------------------------------------------------- creation

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // Create is CreateEx with no extended style.
    return CreateEx(0, className, windowName, style, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id) {
    // A window object gets one window; creating again while it has one fails.
    if (m_hWnd) return FALSE;
    // A child needs a parent that already has a window.
    if ((style & WS_CHILD) && (!parent || !parent->m_hWnd)) return FALSE;
    // The class name is not used; the subclass's CreateWidget decides which widget is made.
    QWidget* widget = CreateWidget(QtParentFor(parent, style), style);
    AttachWidget(widget, parent, style, exStyle, id, windowName);
    // Qt shows a child with its parent unless told otherwise; a window made
    // without WS_VISIBLE stays hidden until someone shows it.
    if ((style & WS_CHILD) && !(style & WS_VISIBLE)) widget->hide();
    // Setting the first geometry may send WM_MOVE and WM_SIZE before WM_CREATE, since
    // ReportGeometry compares against the last values it reported.
    MoveWindow(&rect, FALSE);
    // -1 from WM_CREATE undoes the creation, and Create then fails.
    if (Dispatch(WM_CREATE, 0, 0) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // m_hWnd is checked again because a WM_CREATE handler may have destroyed the window.
    if (m_hWnd && (style & WS_VISIBLE)) ShowWindow(SW_SHOW);
    return m_hWnd != nullptr;
}

QWidget* CWnd::QtParentFor(CWnd* parent, DWORD style) const {
    if (!parent || !parent->widget_) return nullptr;
    // A child's widget sits inside its parent's widget.
    if (style & WS_CHILD) return parent->widget_;
    // An owned pop-up stays with the top-level window of its owner.
    CWnd* top = parent->GetTopLevelParent();
    return top && top->widget_ ? top->widget_.data() : parent->widget_.data();
}

// A window hears the mouse move over it without a button held, as on the desktop.
QWidget* CWnd::CreateWidget(QWidget* parent, DWORD) {
    auto* widget = new WndWidget<QWidget>(parent);
    widget->setMouseTracking(true);
    return widget;
}

void CWnd::AttachWidget(QWidget* widget, CWnd* parent, DWORD style, DWORD exStyle, UINT id, LPCTSTR text) {
    widget_ = widget;
    // WS_VISIBLE is not kept in style_; GetStyle reads visibility from the widget.
    style_ = style & ~WS_VISIBLE;
    exStyle_ = exStyle;
    controlId_ = static_cast<int>(id);
    parent_ = parent ? parent->m_hWnd : nullptr;
    // The handle exists before any message is sent, so handlers can look the window up from the
    // start.
    m_hWnd = HandleTable::Add(this);
    MessageLoop::Own(widget, m_hWnd);
    // Closing the widget does not make Qt delete it; ReleaseWidget deletes it after WM_NCDESTROY.
    widget->setAttribute(Qt::WA_DeleteOnClose, false);
    MessageLoop::Install();
    if (!(style & WS_CHILD)) ApplyTopLevelFlags();
    widget->setEnabled(!(style & WS_DISABLED));
    if (text) widget->setWindowTitle(QString::fromWCharArray(text));
    // For a child, the text also goes through SetWindowText once OnAttached has run.
    OnAttached();
    if (text && (style & WS_CHILD)) SetWindowText(text);
}

void CWnd::ApplyTopLevelFlags() {
    Qt::WindowFlags flags = Qt::Window;
    if (!(style_ & WS_CAPTION)) flags |= Qt::FramelessWindowHint;
    if (exStyle_ & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    if (exStyle_ & WS_EX_TOOLWINDOW) flags |= Qt::Tool;
    if (exStyle_ & WS_EX_NOACTIVATE) flags |= Qt::WindowDoesNotAcceptFocus;
    // setWindowFlags hides the widget, so its visibility is taken first and restored afterwards.
    const bool visible = widget_->isVisible();
    widget_->setWindowFlags(flags);
    widget_->setAttribute(Qt::WA_ShowWithoutActivating, (exStyle_ & WS_EX_NOACTIVATE) != 0);
    if (visible) widget_->show();
}

// Moves the widget, styles, id, font, parent and timers from the object that owns the handle to
// this one, leaving that object with no window, and rebinds the handle so messages reach this
// object. Fails when this object already has a window, the handle is unknown, or the handle is
// already this object's.
BOOL CWnd::SubclassWindow(HWND window) {
    CWnd* previous = HandleTable::Find(window);
    if (m_hWnd || !previous || previous == this) return FALSE;
    widget_ = previous->widget_;
    style_ = previous->style_;
    exStyle_ = previous->exStyle_;
    controlId_ = previous->controlId_;
    font_ = previous->font_;
    parent_ = previous->parent_;
    // The timers keep working after the move because their callbacks look the window up by handle.
    timers_ = std::move(previous->timers_);
    previous->timers_.clear();
    previous->widget_ = nullptr;
    previous->m_hWnd = nullptr;
    m_hWnd = window;
    HandleTable::Rebind(window, this);
    OnAttached();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    CWnd* item = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    const HWND self = m_hWnd;
    Dispatch(WM_DESTROY, 0, 0);
    // A WM_DESTROY handler may already have destroyed the window; in that case the rest is
    // skipped.
    if (!HandleTable::IsLive(self)) return TRUE;
    SystemMenu::Forget(self);
    // Children are destroyed before WM_NCDESTROY, while this window's widget still exists.
    DestroyChildren();
    // OnNcDestroy lets go of the widget and calls PostNcDestroy, which may
    // delete this object: nothing here touches it afterwards.
    Dispatch(WM_NCDESTROY, 0, 0);
    return TRUE;
}

void CWnd::DestroyChildren() {
    // Handles are collected first and looked up again one by one, because destroying one child may
    // destroy others.
    std::vector<HWND> children;
    for (CWnd* child : GetChildren()) children.push_back(child->m_hWnd);
    for (HWND child : children)
        if (CWnd* window = HandleTable::Find(child)) window->DestroyWindow();
}

void CWnd::ReleaseWidget() {
    // The filter is dropped first, so no filter sees anything sent while the window is being
    // released.
    filter_.reset();
    for (auto& [id, entry] : timers_) delete entry.timer;
    timers_.clear();
    HandleTable::Remove(m_hWnd);
    m_hWnd = nullptr;
    if (widget_) {
        MessageLoop::Disown(widget_);
        widget_->hide();
        // deleteLater keeps the widget alive until control returns to the event loop, so a widget
        // whose event is still being handled further up the stack is not deleted beneath it.
        widget_->deleteLater();
    }
    widget_ = nullptr;
}

CWnd* CWnd::FromHandle(HWND window) { return HandleTable::Find(window); }

CWnd* CWnd::FromHandlePermanent(HWND window) { return HandleTable::Find(window); }

// ---------------------------------------------------------------- messages

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages sent by code get fromWidget false, so DefWindowProc records nothing for them.
    Frames().push_back({MSG{m_hWnd, message, wParam, lParam, 0, {}}, false, false});
    const LRESULT result = Filtered(message, wParam, lParam);
    Frames().pop_back();
    return result;
}

CWnd::MessageFilter CWnd::SetMessageFilter(MessageFilter filter) {
    MessageFilter previous = filter_ ? *filter_ : MessageFilter();
    // An empty filter removes the current one; the previous filter, or an empty one, is returned.
    filter_ = filter ? std::make_shared<MessageFilter>(std::move(filter)) : nullptr;
    return previous;
}

LRESULT CWnd::Filtered(UINT message, WPARAM wParam, LPARAM lParam) {
    if (filter_) {
        // The running filter is held in a local shared_ptr, so it can replace or remove itself
        // while it runs without being destroyed mid-call.
        const std::shared_ptr<MessageFilter> running = filter_;
        LRESULT result = 0;
        if ((*running)(message, wParam, lParam, &result)) return result;
    }
    return WindowProc(message, wParam, lParam);
}

bool CWnd::DeliverFromWidget(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Returns whether DefWindowProc ran for this very message; the handler's LRESULT goes to
    // result.
    Frames().push_back({MSG{m_hWnd, message, wParam, lParam, 0, {}}, true, false});
    const LRESULT r = Filtered(message, wParam, lParam);
    const bool defaultReached = Frames().back().defaultReached;
    Frames().pop_back();
    if (result) *result = r;
    return defaultReached;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
    std::vector<HWND> children;
    // Only windows with WS_CHILD are reached; owned pop-ups that are Qt children are skipped.
    for (CWnd* child : GetChildren())
        if (child->style_ & WS_CHILD) children.push_back(child->m_hWnd);
    for (HWND child : children) {
        if (CWnd* window = HandleTable::Find(child)) window->SendMessage(message, wParam, lParam);
        // The child is looked up again after the send, so one destroyed by the message is not
        // descended into.
        if (CWnd* window = HandleTable::Find(child); window && deep)
            window->SendMessageToDescendants(message, wParam, lParam, deep);
    }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // FALSE from OnWndMsg means no handler took the message, so DefWindowProc answers it.
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const CPoint point(lParam);
    const UINT flags = static_cast<UINT>(wParam);
    LRESULT r = 0;
    switch (message) {
        case WM_COMMAND:
            // A WM_COMMAND or WM_NOTIFY the window does not handle goes on to DefWindowProc.
            if (!OnCommand(wParam, lParam)) return FALSE;
            break;
        case WM_NOTIFY:
            if (!OnNotify(wParam, lParam, &r)) return FALSE;
            break;
        case WM_CREATE: r = OnCreate(reinterpret_cast<void*>(lParam)); break;
        case WM_DESTROY: OnDestroy(); break;
        case WM_NCDESTROY: OnNcDestroy(); break;
        case WM_PAINT: OnPaint(); break;
        case WM_ERASEBKGND: r = OnEraseBkgnd(reinterpret_cast<CDC*>(wParam)); break;
        case WM_TIMER: OnTimer(static_cast<UINT_PTR>(wParam)); break;
        case WM_SIZE: OnSize(flags, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); break;
        case WM_MOVE: OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); break;
        case WM_CLOSE: OnClose(); break;
        case WM_SHOWWINDOW: OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); break;
        case WM_ACTIVATE:
            OnActivate(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam));
            break;
        case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); break;
        case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); break;
        case WM_LBUTTONDOWN: OnLButtonDown(flags, point); break;
        case WM_LBUTTONUP: OnLButtonUp(flags, point); break;
        case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, point); break;
        case WM_RBUTTONDOWN: OnRButtonDown(flags, point); break;
        case WM_RBUTTONUP: OnRButtonUp(flags, point); break;
        case WM_MOUSEMOVE: OnMouseMove(flags, point); break;
        case WM_MOUSEWHEEL:
            // HIWORD is cast to short, so a turn toward the user gives a negative delta.
            r = OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), point);
            break;
        case WM_MOUSELEAVE: OnMouseLeave(); break;
        case WM_NCHITTEST: r = OnNcHitTest(point); break;
        case WM_SETCURSOR:
            r = OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(static_cast<std::uintptr_t>(lParam)),
                            HIWORD(static_cast<std::uintptr_t>(lParam)));
            break;
        case WM_KEYDOWN: OnKeyDown(flags, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))); break;
        case WM_KEYUP: OnKeyUp(flags, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))); break;
        case WM_CHAR: OnChar(flags, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))); break;
        case WM_SYSCOMMAND: OnSysCommand(flags, lParam); break;
        case WM_HSCROLL: OnHScroll(LOWORD(wParam), HIWORD(wParam), ScrollBarOf(lParam)); break;
        case WM_VSCROLL: OnVScroll(LOWORD(wParam), HIWORD(wParam), ScrollBarOf(lParam)); break;
        // Messages not listed here return FALSE and so reach DefWindowProc.
        default: return FALSE;
    }
    if (result) *result = r;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    auto& frames = Frames();
    // Marks only the innermost frame, and only when it carries the same window and message from
    // the widget, so a nested default for some other message does not count.
    if (!frames.empty() && frames.back().msg.hwnd == m_hWnd && frames.back().msg.message == message &&
        frames.back().fromWidget) {
        frames.back().defaultReached = true;
    }
    switch (message) {
        case WM_CLOSE: DestroyWindow(); return 0;
        case WM_NCHITTEST: return HTCLIENT;
        case WM_ERASEBKGND: {
            CDC* dc = reinterpret_cast<CDC*>(wParam);
            // Controls that answer false from ErasesBackground leave erasing to their own
            // painting. A return of 1 tells the caller the background is done.
            if (!dc || !ErasesBackground()) return 0;
            CRect client;
            GetClientRect(&client);
            dc->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
            return 1;
        }
        case WM_NCLBUTTONDOWN:
            // Pressing on the caption area starts a move of the top-level window.
            if (wParam == static_cast<WPARAM>(HTCAPTION)) StartCaptionDrag(CPoint(lParam));
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_SPACE) SystemMenu::Open(m_hWnd);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are masked off before comparing.
            if ((wParam & 0xFFF0) == SC_MINIMIZE) ShowWindow(SW_MINIMIZE);
            if ((wParam & 0xFFF0) == SC_RESTORE) ShowWindow(SW_RESTORE);
            if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(WM_CLOSE);
            return 0;
        case WM_SETTEXT:
            SetWindowText(reinterpret_cast<LPCTSTR>(lParam));
            return TRUE;
        case WM_GETTEXT: return GetWindowText(reinterpret_cast<LPTSTR>(lParam), static_cast<int>(wParam));
        case WM_HSCROLL:
        case WM_VSCROLL: ScrollArea::Scroll(widget_, message, wParam); return 0;
        default: return 0;
    }
}

// With no message on the stack the answer is 0. Example: the default OnPaint, called for WM_PAINT,
// reaches DefWindowProc(WM_PAINT, ...) through the top frame.
LRESULT CWnd::Default() {
    const auto& frames = Frames();
    if (frames.empty()) return 0;
    const MSG msg = frames.back().msg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }

BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

void CWnd::PostNcDestroy() {}

void CWnd::NotifyParent(WORD code) {
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(controlId_), code);
    const LPARAM lParam = reinterpret_cast<LPARAM>(m_hWnd);
    LRESULT ignored = 0;
    const HWND self = m_hWnd;
    // The control looks first through OnChildNotify. Only if it declines, and it is still alive,
    // does the parent get WM_COMMAND with the control id in the low word and the code in the high
    // word.
    if (OnChildNotify(WM_COMMAND, wParam, lParam, &ignored)) return;
    if (!HandleTable::IsLive(self)) return;
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, wParam, lParam);
}

int CWnd::OnCreate(void*) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
// ReleaseWidget comes before PostNcDestroy because PostNcDestroy may delete this object.
void CWnd::OnNcDestroy() {
    ReleaseWidget();
    PostNcDestroy();
}
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (!ReflectScroll(*this, WM_HSCROLL, code, pos, bar)) Default();
}
void CWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (!ReflectScroll(*this, WM_VSCROLL, code, pos, bar)) Default();
}

// ---------------------------------------------------------------- timers

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*) {
    if (!widget_) return 0;
    auto it = timers_.find(id);
    if (it == timers_.end()) {
        // Parented to the widget, so the widget's deletion also deletes timers not yet killed.
        auto* timer = new QTimer(widget_);
        const HWND self = m_hWnd;
        // The handle, not this, is captured, so a timer that fires after subclassing reaches the
        // current owner, and one whose window is gone does nothing.
        QObject::connect(timer, &QTimer::timeout, [self, id] {
            if (CWnd* window = HandleTable::Find(self)) window->Dispatch(WM_TIMER, id, 0);
        });
        it = timers_.emplace(id, Timer{timer, elapse}).first;
    }
    // Setting an existing id again restarts it with the new period.
    it->second.elapse = elapse;
    // The system never fires faster than every 10 ms.
    it->second.timer->start(static_cast<int>(std::max<UINT>(elapse, 10)));
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    const auto it = timers_.find(id);
    if (it == timers_.end()) return FALSE;
    delete it->second.timer;
    timers_.erase(it);
    return TRUE;
}

std::map<UINT_PTR, UINT> CWnd::GetActiveTimers() const {
    std::map<UINT_PTR, UINT> active;
    for (const auto& [id, entry] : timers_) active[id] = entry.elapse;
    return active;
}

// ---------------------------------------------------------------- family

CWnd* CWnd::GetParent() const { return HandleTable::Find(parent_); }

// Climbs while WS_CHILD is set. The first window without it is the result, or null when a child's
// parent is gone.
CWnd* CWnd::GetTopLevelParent() const {
    const CWnd* window = this;
    while (window && (window->style_ & WS_CHILD)) window = window->GetParent();
    return const_cast<CWnd*>(window);
}

CWnd* CWnd::SetParent(CWnd* parent) {
    CWnd* previous = GetParent();
    parent_ = parent ? parent->m_hWnd : nullptr;
    if (widget_) {
        const bool visible = widget_->isVisible();
        const QPoint pos = widget_->pos();
        // Uses the same parent rule as creation. setParent hides the widget, so its position and
        // visibility are put back.
        widget_->setParent(QtParentFor(parent, style_), widget_->windowFlags());
        widget_->move(pos);
        if (visible) widget_->show();
    }
    return previous;
}

BOOL CWnd::IsChild(const CWnd* window) const {
    // Any depth counts, following GetParent, which includes owners of pop-ups.
    for (const CWnd* w = window ? window->GetParent() : nullptr; w; w = w->GetParent())
        if (w == this) return TRUE;
    return FALSE;
}

std::vector<CWnd*> CWnd::GetChildren() const {
    std::vector<CWnd*> children;
    if (!widget_) return children;
    for (QObject* object : widget_->children()) {
        if (!object->isWidgetType()) continue;
        CWnd* child = MessageLoop::OwnerOf(static_cast<QWidget*>(object));
        // Only widgets whose owner names this handle as parent count, so Qt children that belong
        // to no window, or that name another window, are left out.
        if (child && child->parent_ == m_hWnd) children.push_back(child);
    }
    return children;
}

// Returns the first child with WS_CHILD and a matching id.
CWnd* CWnd::GetDlgItem(int id) const {
    for (CWnd* child : GetChildren())
        if ((child->style_ & WS_CHILD) && child->controlId_ == id) return child;
    return nullptr;
}

int CWnd::SetDlgCtrlID(int id) {
    const int previous = controlId_;
    controlId_ = id;
    return previous;
}

// ---------------------------------------------------------------- geometry

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL) {
    if (!widget_) return;
    // Negative sizes are clamped to 0.
    widget_->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
    ReportGeometry();
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

void CWnd::ReportGeometry() {
    // A hidden widget would only report its new geometry when shown; windows
    // lay out their children on WM_SIZE at once.
    if (!widget_) return;
    const HWND self = m_hWnd;
    const QRect g = widget_->geometry();
    // WM_MOVE and WM_SIZE are sent only when the position or size differs from the last one
    // reported. Example: moving from 10,10 100x50 to 20,10 100x50 sends WM_MOVE only.
    if (CPoint(g.x(), g.y()) != lastPos_) {
        lastPos_ = CPoint(g.x(), g.y());
        // Coordinates are packed into 16-bit words; GET_X_LPARAM in OnWndMsg restores negative
        // values.
        Dispatch(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(g.x()), static_cast<WORD>(g.y())));
    }
    // A WM_MOVE handler may have destroyed the window.
    if (!HandleTable::IsLive(self)) return;
    if (CSize(g.width(), g.height()) != lastSize_) {
        lastSize_ = CSize(g.width(), g.height());
        Dispatch(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(g.width()), static_cast<WORD>(g.height())));
    }
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!widget_) return FALSE;
    // insertAfter is compared as a handle value, so the HWND_TOP family passed as CWnd pointers is
    // recognised.
    const HWND after = reinterpret_cast<HWND>(const_cast<CWnd*>(insertAfter));
    // HWND_TOPMOST and HWND_NOTOPMOST set or clear WS_EX_TOPMOST, which reapplies the top-level
    // flags.
    if (!(flags & SWP_NOZORDER) && (after == HWND_TOPMOST || after == HWND_NOTOPMOST))
        ModifyStyleEx(after == HWND_TOPMOST ? 0 : WS_EX_TOPMOST, after == HWND_TOPMOST ? WS_EX_TOPMOST : 0);
    QRect g = widget_->geometry();
    if (!(flags & SWP_NOMOVE)) g.moveTo(x, y);
    if (!(flags & SWP_NOSIZE)) g.setSize(QSize(std::max(cx, 0), std::max(cy, 0)));
    // The geometry is set and reported only when it changes.
    if (g != widget_->geometry()) {
        widget_->setGeometry(g);
        ReportGeometry();
    }
    // A WM_MOVE or WM_SIZE handler may have destroyed the window.
    if (!widget_) return TRUE;
    if (!(flags & SWP_NOZORDER) && (after == HWND_TOP || after == HWND_TOPMOST)) widget_->raise();
    if (!(flags & SWP_NOZORDER) && after == HWND_BOTTOM) widget_->lower();
    if (flags & SWP_SHOWWINDOW) ShowWindow((flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
    return TRUE;
}

void CWnd::GetWindowRect(LPRECT rect) const {
    *rect = RECT{};
    if (!widget_) return;
    // Screen coordinates. A top-level window includes its frame; a child's own rect is mapped to
    // the screen.
    const QRect g = widget_->isWindow() ? widget_->frameGeometry() : widget_->rect();
    const QPoint origin = widget_->isWindow() ? g.topLeft() : widget_->mapToGlobal(QPoint(0, 0));
    *rect = CRect(origin.x(), origin.y(), origin.x() + g.width(), origin.y() + g.height());
}

void CWnd::GetClientRect(LPRECT rect) const {
    *rect = RECT{};
    if (widget_) *rect = CRect(0, 0, widget_->width(), widget_->height());
}

void CWnd::ClientToScreen(LPPOINT point) const {
    if (!widget_) return;
    const QPoint p = widget_->mapToGlobal(QPoint(point->x, point->y));
    point->x = p.x(), point->y = p.y();
}

void CWnd::ClientToScreen(LPRECT rect) const {
    CPoint a(rect->left, rect->top), b(rect->right, rect->bottom);
    ClientToScreen(&a), ClientToScreen(&b);
    *rect = CRect(a.x, a.y, b.x, b.y);
}

void CWnd::ScreenToClient(LPPOINT point) const {
    if (!widget_) return;
    const QPoint p = widget_->mapFromGlobal(QPoint(point->x, point->y));
    point->x = p.x(), point->y = p.y();
}

void CWnd::ScreenToClient(LPRECT rect) const {
    CPoint a(rect->left, rect->top), b(rect->right, rect->bottom);
    ScreenToClient(&a), ScreenToClient(&b);
    *rect = CRect(a.x, a.y, b.x, b.y);
}

void CWnd::CenterWindow(CWnd* alternate) {
    CRect area;
    // Centres on the given window or the parent when it is visible and not minimised, otherwise on
    // the work area. Example: an area of 0,0,1000,800 and a 200x100 window move it to 400,350.
    CWnd* around = alternate ? alternate : GetParent();
    if (around && around->IsWindowVisible() && !around->IsIconic())
        around->GetWindowRect(&area);
    else
        GetWorkArea(&area);
    CRect self;
    GetWindowRect(&self);
    SetWindowPos(nullptr, area.left + (area.Width() - self.Width()) / 2, area.top + (area.Height() - self.Height()) / 2,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------- state

BOOL CWnd::ShowWindow(int command) {
    if (!widget_) return FALSE;
    // Visibility before the call is read from isHidden, so a child hidden only because its parent
    // is hidden still counts as shown.
    const BOOL wasVisible = !widget_->isHidden();
    switch (command) {
        case SW_HIDE: widget_->hide(); break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE: widget_->showMinimized(); break;
        case SW_SHOWMAXIMIZED: widget_->showMaximized(); break;
        case SW_RESTORE:
            widget_->showNormal();
            break;
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE: {
            // WA_ShowWithoutActivating is set only for this show and then put back, so a window
            // made with WS_EX_NOACTIVATE keeps its setting.
            const bool noActivate = widget_->testAttribute(Qt::WA_ShowWithoutActivating);
            widget_->setAttribute(Qt::WA_ShowWithoutActivating, true);
            widget_->show();
            widget_->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
            break;
        }
        default:
            // Any other command shows the window, restoring it first if it is minimised.
            if (widget_->isMinimized())
                widget_->showNormal();
            else
                widget_->show();
            break;
    }
    // Showing or restoring can change the geometry, which ReportGeometry turns into WM_MOVE and
    // WM_SIZE; widget_ is checked again in case a handler destroyed the window.
    if (widget_) ReportGeometry();
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return widget_ && widget_->isVisible(); }

BOOL CWnd::EnableToolTips(BOOL enable) {
    if (!widget_) return FALSE;
    widget_->setMouseTracking(enable);
    // A scroll area gets its mouse events in the viewport, so tracking is turned on there as well.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget_)) area->viewport()->setMouseTracking(enable);
    return TRUE;
}

BOOL CWnd::EnableWindow(BOOL enable) {
    if (!widget_) return FALSE;
    // Returns whether the window was disabled before.
    const BOOL wasDisabled = !widget_->isEnabled();
    widget_->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return widget_ && widget_->isEnabled(); }

BOOL CWnd::IsIconic() const { return widget_ && widget_->isMinimized(); }

BOOL CWnd::IsZoomed() const { return widget_ && widget_->isMaximized(); }

DWORD CWnd::GetStyle() const {
    DWORD style = style_;
    // WS_VISIBLE comes from the widget, since style_ does not keep it.
    if (widget_ && !widget_->isHidden()) style |= WS_VISIBLE;
    if (widget_ && !widget_->isEnabled()) style |= WS_DISABLED;
    return style;
}

DWORD CWnd::GetExStyle() const { return exStyle_; }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
    const DWORD before = style_;
    style_ = (style_ & ~remove) | add;
    // WS_VISIBLE in add shows the window without activating it, and WS_VISIBLE in remove hides it;
    // the bit does not stay in style_.
    if (style_ & WS_VISIBLE) {
        style_ &= ~WS_VISIBLE;
        ShowWindow(SW_SHOWNA);
    }
    if (remove & WS_VISIBLE) ShowWindow(SW_HIDE);
    // WS_DISABLED is applied to the widget and then dropped from style_.
    if ((add | remove) & WS_DISABLED) EnableWindow(!(style_ & WS_DISABLED));
    style_ &= ~WS_DISABLED;
    // Only a change to the caption bits of a top-level window reapplies its flags.
    if (widget_ && widget_->isWindow() && ((before ^ style_) & WS_CAPTION)) ApplyTopLevelFlags();
    return before != style_;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
    const DWORD before = exStyle_;
    exStyle_ = (exStyle_ & ~remove) | add;
    if (widget_ && widget_->isWindow() && before != exStyle_) ApplyTopLevelFlags();
    return before != exStyle_;
}

int CWnd::SetWindowRgn(HRGN region, BOOL) {
    if (!widget_) return 0;
    // A null or unknown region clears the mask.
    if (const CRgn* rgn = CRgn::FromHandle(region))
        widget_->setMask(rgn->Region());
    else
        widget_->clearMask();
    return 1;
}

BOOL CWnd::SetLayeredWindowAttributes(COLORREF key, BYTE alpha, DWORD flags) {
    if (!widget_) return FALSE;
    // Example: alpha 128 gives an opacity of about 0.5.
    if (flags & LWA_ALPHA) widget_->setWindowOpacity(alpha / 255.0);
    if (flags & LWA_COLORKEY) {
        // The key is only stored here and the widget is repainted.
        colourKey_ = key;
        widget_->setAttribute(Qt::WA_TranslucentBackground);
        widget_->update();
    }
    return TRUE;
}

BOOL CWnd::UpdateLayeredWindow(const CBitmap& picture, BYTE alpha) {
    const QImage* image = picture.Image();
    if (!widget_ || !image || image->isNull()) return FALSE;
    // The picture is copied in premultiplied ARGB for painting over a translucent background, and
    // the window takes its size.
    layeredPicture_ = std::make_unique<QImage>(image->convertToFormat(QImage::Format_ARGB32_Premultiplied));
    widget_->setAttribute(Qt::WA_TranslucentBackground);
    widget_->setWindowOpacity(alpha / 255.0);
    widget_->resize(image->size());
    widget_->update();
    return TRUE;
}

QPaintDevice* CWnd::PaintTarget() const { return paintTarget_ ? paintTarget_ : widget_; }

void CWnd::BringWindowToTop() {
    if (widget_) widget_->raise();
}

BOOL CWnd::FlashWindow(BOOL) {
    if (!widget_) return FALSE;
    // Returns whether the window was active before the request.
    const BOOL wasActive = widget_->isActiveWindow();
    DesktopAttention::Request(widget_->window());
    return wasActive;
}

BOOL CWnd::SetForegroundWindow() {
    if (!widget_) return FALSE;
    widget_->raise();
    widget_->activateWindow();
    return TRUE;
}

HICON CWnd::SetIcon(HICON icon, BOOL) {
    const HICON previous = icon_;
    icon_ = icon;
    // An HICON is read as a pointer to a QIcon, the form LoadIcon hands out; null clears the icon.
    if (widget_) widget_->setWindowIcon(icon ? *reinterpret_cast<const QIcon*>(icon) : QIcon());
    return previous;
}

CWnd* CWnd::SetActiveWindow() {
    if (widget_) widget_->activateWindow();
    // Always answers null.
    return nullptr;
}

// ---------------------------------------------------------------- text

void CWnd::SetWindowText(LPCTSTR text) {
    if (widget_) widget_->setWindowTitle(QString::fromWCharArray(text ? text : L""));
}

void CWnd::GetWindowText(CString& text) const {
    text = widget_ ? CString(widget_->windowTitle().toStdWString()) : CString();
}

int CWnd::GetWindowText(LPTSTR buffer, int size) const {
    if (!buffer || size <= 0) return 0;
    CString text;
    GetWindowText(text);
    // Copies at most size - 1 characters and always adds the terminator. Example: the title
    // "Hello" with size 4 copies "Hel" and returns 3.
    const int n = std::min(text.GetLength(), size - 1);
    std::wmemcpy(buffer, text.GetString(), static_cast<size_t>(n));
    buffer[n] = L'\0';
    return n;
}

int CWnd::GetWindowTextLength() const {
    CString text;
    GetWindowText(text);
    return text.GetLength();
}

void CWnd::SetDlgItemText(int id, LPCTSTR text) {
    if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    text.Empty();
    if (CWnd* item = GetDlgItem(id)) item->GetWindowText(text);
    return text.GetLength();
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    CString text;
    GetDlgItemText(id, text);
    text.Trim();
    wchar_t* end = nullptr;
    const long long value = std::wcstoll(text.GetString(), &end, 10);
    // The whole trimmed text must be a decimal number, and an unsigned read rejects negatives.
    // Example: " 42 " gives 42 with TRUE, "4x" gives 0 with FALSE, and "-5" read unsigned gives 0
    // with FALSE.
    const bool ok = !text.IsEmpty() && end && *end == L'\0' && (isSigned || value >= 0);
    if (translated) *translated = ok;
    return ok ? static_cast<UINT>(value) : 0;
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
    CString text;
    // A signed write formats the value as int, so a UINT holding all ones is written as -1.
    if (isSigned)
        text.Format(L"%d", static_cast<int>(value));
    else
        text.Format(L"%u", value);
    SetDlgItemText(id, text);
}

void CWnd::CheckDlgButton(int id, UINT check) {
    // The check state goes through the item's own message handling.
    if (CWnd* item = GetDlgItem(id)) item->SendMessage(BM_SETCHECK, check, 0);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    CWnd* item = GetDlgItem(id);
    return item ? static_cast<UINT>(item->SendMessage(BM_GETCHECK, 0, 0)) : 0;
}

void CWnd::SetFont(CFont* font, BOOL) {
    font_ = font;
    // font_ is kept even when null; the widget's font changes only for a non-null font.
    if (widget_ && font) widget_->setFont(font->Font());
}

// ---------------------------------------------------------------- focus, painting

CWnd* CWnd::SetFocus() {
    CWnd* previous = GetFocus();
    if (widget_) widget_->setFocus(Qt::OtherFocusReason);
    return previous;
}

// Maps Qt's focus widget back to the window that owns it.
CWnd* CWnd::GetFocus() { return MessageLoop::WindowOf(QApplication::focusWidget()); }

void CWnd::SetCapture() {
    if (widget_) widget_->grabMouse();
}

void CWnd::ReleaseCapture() {
    // Releases whichever widget holds the mouse, not only this window's.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

void CWnd::Invalidate(BOOL) {
    if (widget_) widget_->update();
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL) {
    if (!widget_) return;
    // RECT edges become a QRect of width right - left and height bottom - top.
    if (rect)
        widget_->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    else
        widget_->update();
}

void CWnd::UpdateWindow() {
    // Paints at once instead of queueing an update.
    if (widget_) widget_->repaint();
}

BOOL CWnd::RedrawWindow(LPCRECT rect, HRGN, UINT) {
    InvalidateRect(rect);
    return TRUE;
}

// The caller owns the returned DC; ReleaseDC deletes it.
CDC* CWnd::GetDC() { return new CClientDC(this); }

int CWnd::ReleaseDC(CDC* dc) {
    delete dc;
    return 1;
}

void CWnd::DragAcceptFiles(BOOL accept) {
    if (widget_) widget_->setAcceptDrops(accept != FALSE);
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
    return SystemMessageBox::Show(this, text, caption, type);
}

BOOL CWnd::HasModalPopupOpen() const {
    const QWidget* modal = QApplication::activeModalWidget();
    // True when this window's widget is an ancestor of the active modal widget; the search starts
    // at the modal's parent, so the modal itself does not count.
    for (const QWidget* w = modal ? modal->parentWidget() : nullptr; w && widget_; w = w->parentWidget())
        if (w == widget_) return TRUE;
    return FALSE;
}

void CWnd::StartCaptionDrag(CPoint grabbedAt) {
    CWnd* top = GetTopLevelParent();
    // The move applies to the top-level window, even when the press came through a child.
    if (top && top->widget_) MessageLoop::StartWindowMove(top->widget_, QPoint(grabbedAt.x, grabbedAt.y));
}
