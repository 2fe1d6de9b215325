#pragma once
// A combo box drawn flat: a white field with a one-pixel border and its
// drop-down arrow from a skin strip of four frames (normal, hover, dropped
// down, disabled).
#include "CComboBox.h"
#include "HoverTracking.h"
#include "SkinStrip.h"

class CMyComboBox : public HoverTracking<CComboBox> {
public:
    // The arrow is "Skin\Default\<skin>.bmp"; a missing picture leaves the
    // field without an arrow.
    void LoadInfo(const CString& skin, COLORREF borderColour);

    // The pressed frame shows while the list is dropped down.
    SkinStrip::Frame CurrentFrame() const;

protected:
    void OnPaint() override;

private:
    void DrawArrow(CDC& dc, const CRect& field) const;
    void DrawSelection(CDC& dc, CRect field) const;

    SkinStrip arrow_;
    COLORREF borderColour_ = RGB(0, 0, 0);
    bool skinned_ = false;
};
