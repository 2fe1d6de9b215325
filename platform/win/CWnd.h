#pragma once
// A window of the window model. Each live CWnd owns one Qt widget and one
// handle; Qt events reach it as the messages its class handles, through
// WindowProc, and whatever reaches DefWindowProc gets the widget's own default.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "CPoint.h"
#include "CRect.h"
#include "CString.h"
#include "WinApi.h"
#include "WinDefs.h"

class QWidget;
class QTimer;
class QImage;
class QPaintDevice;
class CBitmap;
class CDC;
class CFont;
class CScrollBar;
class CRgn;

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    // --- Creation and destruction ---
    virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id);
    // This object takes over a live window made by someone else (a control
    // that a dialog template made); the object that held it lets go.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    virtual BOOL DestroyWindow();

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    static CWnd* FromHandle(HWND window);
    static CWnd* FromHandlePermanent(HWND window);

    // --- Messages ---
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Another object sees this window's messages before its class does, as a
    // window procedure put in front of the class's would. The filter answers
    // true when it took the message, with the answer in *result; false passes
    // the message on. It goes with the window. Answers the filter it replaces,
    // for the new one to pass messages on to and to put back.
    using MessageFilter = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)>;
    MessageFilter SetMessageFilter(MessageFilter filter);
    // DefWindowProc for the message being handled now.
    LRESULT Default();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL PreTranslateMessage(MSG* msg);
    // A control sees its own notification first; true keeps it from the parent.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void PostNcDestroy();

    // --- Timers ---
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* unused = nullptr);
    BOOL KillTimer(UINT_PTR id);
    // The running timers and their intervals, so tests can see what is armed.
    std::map<UINT_PTR, UINT> GetActiveTimers() const;

    // --- Family ---
    CWnd* GetParent() const;
    CWnd* GetOwner() const { return GetParent(); }
    CWnd* GetTopLevelParent() const;
    CWnd* SetParent(CWnd* parent);
    BOOL IsChild(const CWnd* window) const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const { return controlId_; }
    int SetDlgCtrlID(int id);
    std::vector<CWnd*> GetChildren() const;

    // --- Geometry ---
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void CenterWindow(CWnd* alternate = nullptr);

    // --- State ---
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    // Tool tips follow the mouse: moves arrive without a button held.
    BOOL EnableToolTips(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    int SetWindowRgn(HRGN region, BOOL redraw);
    // LWA_ALPHA: the whole window at that opacity. LWA_COLORKEY: what the
    // window paints in the key colour shows what lies behind it.
    BOOL SetLayeredWindowAttributes(COLORREF key, BYTE alpha, DWORD flags);
    // A per-pixel-alpha window: the picture, with its own alpha, is the
    // window's whole look and size; `alpha` is an opacity on top of it.
    BOOL UpdateLayeredWindow(const CBitmap& picture, BYTE alpha);
    void BringWindowToTop();
    // Asks the desktop to draw the operator's eye to the window's top-level
    // window (Qt's application alert), unless it is active; `invert` is not
    // used. Whether that window was active.
    BOOL FlashWindow(BOOL invert);
    BOOL SetForegroundWindow();
    CWnd* SetActiveWindow();
    // The icon of a top-level window (CWinApp::LoadIcon); the desktop picks
    // the size it needs, so the big and the small one are the same. The icon
    // set before, or null.
    HICON SetIcon(HICON icon, BOOL bigIcon);

    // --- Text and font ---
    virtual void SetWindowText(LPCTSTR text);
    virtual void GetWindowText(CString& text) const;
    int GetWindowText(LPTSTR buffer, int size) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int id, LPCTSTR text);
    int GetDlgItemText(int id, CString& text) const;
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const { return font_; }

    // --- Focus, input, painting ---
    CWnd* SetFocus();
    static CWnd* GetFocus();
    void SetCapture();
    static void ReleaseCapture();
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr, UINT flags = 0);
    CDC* GetDC();
    int ReleaseDC(CDC* dc);
    void DragAcceptFiles(BOOL accept = TRUE);
    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);
    // True while a modal pop-up owned by this window or by anything inside
    // it is open, such as the script dialog of a page it shows.
    BOOL HasModalPopupOpen() const;

    // --- The layer's side ---
    QWidget* GetWidget() const { return widget_; }
    // Called by the widget bridge for each message it makes of a Qt event.
    // Answers whether the message reached DefWindowProc, so the widget runs
    // its own default.
    bool DeliverFromWidget(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // True while the widget paints, the only time a paint DC can draw.
    bool IsPainting() const { return painting_; }
    void SetPainting(bool painting) { painting_ = painting; }
    // What paint DCs draw on: the widget, or an image the layer paints
    // through first.
    QPaintDevice* PaintTarget() const;
    void SetPaintTarget(QPaintDevice* target) { paintTarget_ = target; }
    const std::optional<COLORREF>& ColourKey() const { return colourKey_; }
    const QImage* LayeredPicture() const { return layeredPicture_.get(); }
    // Starts moving the top-level window with the mouse, as a caption press does.
    void StartCaptionDrag(CPoint grabbedAt);

protected:
    // The Qt widget class a window of this kind uses.
    virtual QWidget* CreateWidget(QWidget* parent, DWORD style);
    // Runs once the widget and handle exist, before WM_CREATE.
    virtual void OnAttached() {}
    // The background that WM_ERASEBKGND paints by default; controls paint
    // their own.
    virtual bool ErasesBackground() const { return true; }
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    // Tells the parent about a change in this control: WM_COMMAND with the
    // code, after the control itself had the chance to take it.
    void NotifyParent(WORD code);

    // Message handlers; each default passes the message on to DefWindowProc.
    virtual int OnCreate(void* createStruct);
    virtual void OnDestroy();
    virtual void OnNcDestroy();
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* dc);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnMove(int x, int y);
    virtual void OnClose();
    virtual void OnShowWindow(BOOL show, UINT status);
    virtual void OnActivate(UINT state, CWnd* other, BOOL minimized);
    virtual void OnSetFocus(CWnd* old);
    virtual void OnKillFocus(CWnd* next);
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    virtual void OnMouseLeave();
    virtual LRESULT OnNcHitTest(CPoint point);
    virtual BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual void OnKeyUp(UINT key, UINT repeat, UINT flags);
    virtual void OnChar(UINT character, UINT repeat, UINT flags);
    virtual void OnSysCommand(UINT id, LPARAM lParam);
    virtual void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    virtual void OnVScroll(UINT code, UINT pos, CScrollBar* bar);

private:
    friend class WndEventBridge;
    friend LRESULT(::SendMessage)(HWND, UINT, WPARAM, LPARAM);
    void AttachWidget(QWidget* widget, CWnd* parent, DWORD style, DWORD exStyle, UINT id, LPCTSTR text);
    void ApplyTopLevelFlags();
    void ReleaseWidget();
    void DestroyChildren();
    // The filter's answer when it takes the message; the window's own otherwise.
    LRESULT Filtered(UINT message, WPARAM wParam, LPARAM lParam);
    // Sends WM_MOVE and WM_SIZE for a geometry the widget has not reported yet.
    void ReportGeometry();
    QWidget* QtParentFor(CWnd* parent, DWORD style) const;

    QPointer<QWidget> widget_;
    DWORD style_ = 0;
    HICON icon_ = nullptr;
    DWORD exStyle_ = 0;
    int controlId_ = 0;
    CFont* font_ = nullptr;
    HWND parent_ = nullptr;
    struct Timer {
        QTimer* timer;
        UINT elapse;
    };
    std::map<UINT_PTR, Timer> timers_;
    // Held while it runs, so a filter may replace itself.
    std::shared_ptr<MessageFilter> filter_;
    bool painting_ = false;
    QPaintDevice* paintTarget_ = nullptr;
    std::optional<COLORREF> colourKey_;
    std::unique_ptr<QImage> layeredPicture_;
    CSize lastSize_{-1, -1};
    CPoint lastPos_{-100000, -100000};
};
