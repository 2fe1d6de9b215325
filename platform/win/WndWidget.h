#pragma once
// The widget of a window: any Qt widget class whose events go through the
// window's messages first.
#include <QAbstractScrollArea>
#include <QWidget>
#include <utility>

#include "WndEventBridge.h"

template <class Base>
class WndWidget : public Base {
public:
    template <typename... Args>
    explicit WndWidget(Args&&... args) : Base(std::forward<Args>(args)...) {}

protected:
    bool event(QEvent* e) override {
        return WndEventBridge::Handle(this, e, [this](QEvent* ev) { return Base::event(ev); });
    }
};

// A scroll area's mouse input arrives at its viewport, which is the window's
// client area.
template <class Base>
class WndScrollWidget : public WndWidget<Base> {
public:
    using WndWidget<Base>::WndWidget;

protected:
    bool viewportEvent(QEvent* e) override {
        return WndEventBridge::HandleViewport(this, e, [this](QEvent* ev) { return Base::viewportEvent(ev); });
    }
};
