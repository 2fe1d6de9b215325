/*
 * Paints a skinned combo box: a one-pixel border in the chosen colour, a white field, the arrow
 * picture at the right edge in the frame for its state, and the current text when the box is not
 * editable. Until LoadInfo is called it paints as the base hover-tracking control.
 */
#include "CMyComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>

#include "CPaintDC.h"

namespace {

constexpr COLORREF FIELD_COLOUR = RGB(255, 255, 255);
constexpr int TEXT_INDENT = 3;

}  // namespace

void CMyComboBox::LoadInfo(const CString& skin, COLORREF borderColour) {
    arrow_.LoadSkin(skin);
    borderColour_ = borderColour;
    skinned_ = true;
    Invalidate();
}

SkinStrip::Frame CMyComboBox::CurrentFrame() const {
    if (!IsWindowEnabled()) return SkinStrip::DISABLED;
    const auto* combo = qobject_cast<QComboBox*>(GetWidget());
    // An open drop-down list counts as pressed and is checked before hover.
    if (combo && combo->view()->isVisible()) return SkinStrip::PRESSED;
    return IsHovering() ? SkinStrip::HOVER : SkinStrip::NORMAL;
}

void CMyComboBox::OnPaint() {
    if (!skinned_) return HoverTracking::OnPaint();
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, borderColour_);
    CRect field = client;
    // Leaves the outer ring of pixels in the border colour.
    field.DeflateRect(1, 1);
    dc.FillSolidRect(&field, FIELD_COLOUR);
    DrawArrow(dc, field);
    DrawSelection(dc, field);
}

void CMyComboBox::DrawArrow(CDC& dc, const CRect& field) const {
    // The arrow is one skin frame wide and as tall as the field.
    const CRect place(field.right - arrow_.FrameWidth(), field.top, field.right, field.bottom);
    arrow_.DrawNinePart(dc, place, arrow_.FrameSource(CurrentFrame()), SkinStrip::EDGES);
}

// An editable box shows its text in its own edit field.
void CMyComboBox::DrawSelection(CDC& dc, CRect field) const {
    const auto* combo = qobject_cast<QComboBox*>(GetWidget());
    if (!combo || combo->isEditable()) return;
    field.left += TEXT_INDENT;
    // The text stops where the arrow begins, and longer text ends in an ellipsis.
    field.right -= arrow_.FrameWidth();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(IsWindowEnabled() ? RGB(0, 0, 0) : SkinStrip::DISABLED_TEXT);
    dc.DrawText(CString(combo->currentText().toStdWString()), &field,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}
