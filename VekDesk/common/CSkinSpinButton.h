#pragma once
// An up-down control drawn from three skin pictures: a left arrow, a right
// arrow and a background. The arrows show their end-of-range cell at the end
// of the range. A control made with UDS_WRAP is left to the system. With a
// buddy edit, a number typed into the edit moves the position.
#include "CBitmap.h"
#include "CSpinButtonCtrl.h"

class CSkinSpinButton : public CSpinButtonCtrl {
public:
    enum Align { ALIGN_NONE = 0, ALIGN_RIGHT = 1, ALIGN_LEFT = 2 };
    enum RangeState { INSIDE = 0, AT_MAX = 1, AT_MIN = 2, MIN_IS_MAX = 3 };

    // Each path under the program folder; a missing file leaves that picture empty.
    void SetBitmaps(const CString& left, const CString& right, const CString& background);
    // Reads the buddy, the style and the range again.
    virtual void Init();

    bool IsSkinned() const { return m_bSkinned; }
    int GetRangeState() const { return m_rangeState; }

protected:
    void OnAttached() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnBuddyTextChanged() override;

private:
    // Answers 1 to refuse the step, 0 to allow it.
    LRESULT OnDeltaPos(const NMUPDOWN& change);
    int RangeStateOf(int position) const;
    void DrawArrows(CDC& dc, CRect area) const;
    void DrawUpDown(CDC& dc, CRect area) const;

    HWND m_hBuddy = nullptr;
    bool m_bSkinned = true;
    bool m_bBuddyIsEdit = false;
    bool m_bReversed = true;
    bool m_bVertical = true;
    CRect m_rcClient;
    int m_pos = 0;
    int m_min = 0;
    int m_max = 0;
    CBitmap m_left;
    CBitmap m_right;
    CBitmap m_background;
    int m_align = ALIGN_NONE;
    int m_rangeState = INSIDE;
};
