#pragma once
// A scroll bar drawn from one skin picture of 8 x 3 square cells (columns:
// up, down, thumb, track of a vertical bar, then left, right, thumb, track of
// a horizontal one; rows: normal, under the mouse, pressed). It keeps its own
// copy of the scroll state, tells its parent what the mouse asks for (one
// request per press; the thumb drag as SB_THUMBTRACK, ended by
// SB_THUMBPOSITION), and moves itself when the parent leaves a request alone.
#include "CRect.h"
#include "CScrollBar.h"

class CDC;

class CBitmapScrollBar : public CScrollBar {
public:
    // The parts of a bar, by the request each sends.
    enum Part { PART_NONE = -1, PART_FIRST_ARROW = 0, PART_SECOND_ARROW = 1, PART_PAGE_BEFORE = 2, PART_PAGE_AFTER = 3,
                PART_THUMB = 5 };
    enum Row { ROW_NORMAL = 0, ROW_HOT = 1, ROW_PRESSED = 2 };

    // The skin stays the caller's. The bar becomes one cell thick.
    void SetBitmap(HBITMAP skin);
    // The cell size of a skin: its width / 8.
    static int CellOf(HBITMAP skin);
    // One cell of a skin, stretched over `place`.
    static void DrawSkinCell(CDC& dc, HBITMAP skin, const CRect& place, int column, int row);

    bool IsVertical() const { return (GetStyle() & SBS_VERT) != 0; }
    int Cell() const { return m_cell; }
    // Where a part lies along the bar now, as a client rectangle; empty when
    // the part has no room.
    CRect PartRect(Part part) const;
    Part HitTest(CPoint point) const;
    Part HotPart() const { return static_cast<Part>(m_hotPart); }
    Part PressedPart() const { return static_cast<Part>(m_pressedPart); }
    bool IsDragging() const { return m_dragging; }
    const SCROLLINFO& Info() const { return m_info; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT, CPoint) override {}
    void OnMouseLeave() override;

private:
    struct Geometry {
        int arrow = 0;
        int track = 0;
        int thumb = 0;  // as the hit test sees it
        int offset = 0;
        int free = 0;
        int positions = 0;
    };
    Geometry Measure() const;
    int LastPosition() const;
    int Clamp(int position) const;
    // From `from` to `to` along the bar, the whole way across.
    CRect Along(int from, int to) const;
    void SetInfo(const SCROLLINFO& info);
    void FillInfo(SCROLLINFO& info) const;
    void TellParent(WORD request, int position);
    void TileCell(CDC& dc, const CRect& place, int column) const;
    void DrawThumb(CDC& dc, const CRect& place, int row) const;
    int ColumnOf(Part part) const;
    int RowOf(Part part) const;

    HBITMAP m_skin = nullptr;
    int m_cell = 0;
    int length = 0;
    SCROLLINFO m_info{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, -1};
    bool m_dragging = false;
    CPoint m_dragStart;
    int m_dragStartPos = 0;
    int m_pressedPart = PART_NONE;
    int m_hotPart = PART_NONE;
    bool m_pressOutside = false;
    bool m_leaveTracked = false;
};
