#pragma once
// A button drawn from a skin strip of four equal frames: normal, hover,
// pressed (and checked, for check boxes, radio buttons and tabs), disabled.
// It keeps the kind of the button it took over from its template, so a check
// box still toggles and every kind still sends BN_CLICKED.
#include "CButton.h"
#include "CToolTipCtrl.h"
#include "HoverTracking.h"
#include "SkinStrip.h"

class CDefaultButton : public HoverTracking<CButton> {
public:
    // Mode 0: the frame is the face, stretched over the control, with the
    // text centred on it. Mode 1: the frame is an icon at its own size at the
    // left, vertically centred, with the text from x textOffset; the parent
    // shows through elsewhere. The picture is "Skin\Default\<name>.bmp".
    void SetSkin(const CString& name, int mode = 0, int textOffset = 0);
    void SetToolTipText(const CString& text);
    COLORREF SetTextColor(COLORREF colour);
    // The cursor shown while the mouse is over the button.
    void SetCursor(HCURSOR cursor) { cursor_ = cursor; }
    // A text wider than its room ends in "..." instead of being cut.
    void SetEndEllipsis(bool ellipsis = true);

    // Which frame of the strip shows now.
    SkinStrip::Frame CurrentFrame() const;

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;

private:
    void DrawFace(CDC& dc, const CRect& client) const;
    void DrawIconAndText(CDC& dc, const CRect& client) const;
    void DrawCaption(CDC& dc, CRect area, UINT format) const;
    void SetPressing(bool pressing);

    SkinStrip skin_;
    int mode_ = 0;
    int textOffset_ = 0;
    COLORREF textColour_ = RGB(0, 0, 0);
    HCURSOR cursor_ = nullptr;
    bool pressing_ = false;
    bool endEllipsis_ = false;
    CToolTipCtrl tip_;
};
