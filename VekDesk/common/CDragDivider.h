#pragma once
// A thin bar between two panes that the operator drags to resize them. While
// the button is down a guide follows the mouse within the bar's range; on
// release the bar moves there and tells its parent how far it moved with
// WM_SPLITTER_MOVED (wParam: its id; lParam: an NMDIVIDERMOVE).
#include "CBitmap.h"
#include "CStatic.h"
#include "DragGuide.h"

constexpr UINT WM_SPLITTER_MOVED = 0x537;
// The notification code of an NMDIVIDERMOVE.
constexpr UINT DVN_MOVED = WM_USER + 1;

struct NMDIVIDERMOVE {
    NMHDR hdr;
    // How far the bar moved along its axis, in pixels; negative: left or up.
    int delta = 0;
};

class CDragDivider : public CStatic {
public:
    enum Type { TYPE_VERTICAL = 1, TYPE_HORIZONTAL = 2 };
    // Which edge ChangeWidth and ChangeHeight move.
    enum Edge { EDGE_RIGHT = 1, EDGE_LEFT = 2, EDGE_BOTTOM = 3, EDGE_TOP = 4 };

    CDragDivider() = default;

    // "Skin\Default\<name>", drawn unscaled on the bar.
    void SetGripImage(const CString& name);
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The bar may move `below` pixels left or up and `above` pixels right or
    // down of `centre` (parent's client coordinates; negative: the bar's
    // middle now). Returns the centre.
    int SetRange(int below, int above, int centre = -1);
    // Puts the guide at a point of the bar's client area, within the range.
    void SetPosition(int px, int py);
    // In the parent's coordinates: EDGE_RIGHT moves w's right edge by +delta,
    // EDGE_LEFT its left edge by -delta.
    static void ChangeWidth(CWnd* w, int delta, DWORD align);
    // EDGE_BOTTOM moves w's bottom edge by +delta, EDGE_TOP its top edge by -delta.
    static void ChangeHeight(CWnd* w, int delta, DWORD align);

    int m_type = TYPE_VERTICAL;
    int m_x = 0;
    int m_y = 0;
    int m_min = -1;
    int m_max = -1;

protected:
    virtual void DrawGuide(int x, int y);
    void OnPaint() override;
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    using CStatic::Create;
    bool IsVertical() const { return m_type == TYPE_VERTICAL; }
    int MovingCoordinate(const CPoint& point) const { return IsVertical() ? point.x : point.y; }
    CRect RectInParent() const;
    // A point of the bar's client area, clamped into the range, on the screen.
    void FollowPoint(CPoint point);
    void MoveToPoint(const CPoint& point);
    void NotifyMoved(CWnd* receiver);

    bool m_pressed = false;
    CBitmap m_grip;
    int m_start = 0;
    DragGuide m_guide;
};
