#pragma once
// A skinned control that repaints when the mouse comes over it or leaves,
// for its hover frame.
#include <QWidget>

#include "CRect.h"

template <class Control>
class HoverTracking : public Control {
public:
    bool IsHovering() const { return hovering_; }

protected:
    void OnAttached() override {
        Control::OnAttached();
        // Moves arrive without a button held, too.
        this->GetWidget()->setMouseTracking(true);
    }
    void OnMouseMove(UINT flags, CPoint point) override {
        CRect client;
        this->GetClientRect(&client);
        SetHovering(client.PtInRect(point));
        Control::OnMouseMove(flags, point);
    }
    void OnMouseLeave() override {
        SetHovering(false);
        Control::OnMouseLeave();
    }

private:
    void SetHovering(bool hovering) {
        if (hovering_ == hovering) return;
        hovering_ = hovering;
        this->Invalidate();
    }

    bool hovering_ = false;
};
