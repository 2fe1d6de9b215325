#pragma once
// Skinned scroll bars for a window that scrolls its content (a list, a
// tree). AttachSkinScroll puts a host window in the target's place, with the
// target's parent and control id; the target moves inside it, stops showing
// bars of its own, and the host shows a skinned bar along each edge where the
// target shows one (content that overflows, or WS_VSCROLL / WS_HSCROLL in its
// style), on the left with WS_EX_LEFTSCROLLBAR, kept in step with the
// target's scrolling and enabled only while there is something to scroll.
// The target's border (WS_BORDER, WS_EX_CLIENTEDGE) moves to the host. What
// the target tells its parent still reaches the parent through the host. The
// host goes when the target is destroyed, giving the target back its place,
// or with the host's parent.
#include "CWnd.h"
#include "common/CBitmapScrollBar.h"

class CScrollSkinHost;

// Null when the target does not scroll its content or has no parent.
CScrollSkinHost* AttachSkinScroll(CWnd* target, HBITMAP skin);

class CScrollSkinHost : public CWnd {
public:
    static constexpr UINT IDC_HORIZONTAL = 100;
    static constexpr UINT IDC_VERTICAL = 101;
    static constexpr UINT_PTR TIMER_FOLLOW = 100;
    static constexpr UINT FOLLOW_MS = 500;
    // Lays the bars and the target out again.
    static constexpr UINT WM_LAYOUT = WM_USER + 100;

    CBitmapScrollBar& GetHorizontalBar() { return m_horizontal; }
    CBitmapScrollBar& GetVerticalBar() { return m_vertical; }
    int GetBarWidth() const { return barWidth; }
    // The square between two bars: 2 at the bottom right, 1 at the bottom
    // left; 0: no square.
    int GetCorner() const { return corner; }
    // How far in from the host's edge its border leaves the target.
    int GetBorderWidth() const { return m_border; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    friend CScrollSkinHost* AttachSkinScroll(CWnd* target, HBITMAP skin);
    bool Attach(CWnd& target, HBITMAP skin);
    // The host in the target's place, with the target's border.
    bool CreateInPlaceOf(CWnd& target);
    void WatchTarget(CWnd& target);
    // The target is being destroyed: it goes back to the host's place, and
    // the host goes.
    void Detach();
    void PaintBorder(CDC& dc) const;
    CWnd* Target() const;
    bool ShowsBar(int which) const;
    void OnBarScroll(UINT message, WPARAM wParam);
    void OnTargetScrolled();
    void LayOut();
    // The bar takes the target's values along its direction when they differ.
    void Follow(CBitmapScrollBar& bar, int which);

    int barWidth = 16;
    CBitmapScrollBar m_horizontal;
    CBitmapScrollBar m_vertical;
    HBITMAP m_skin = nullptr;
    bool updating = false;
    int corner = 0;
    HWND m_target = nullptr;
    int m_border = 0;
    CWnd::MessageFilter m_targetFilter;
};
