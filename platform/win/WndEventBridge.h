#pragma once
// Turns the Qt events of one window's widget into the messages the window
// handles, and tells the widget whether to run its own default afterwards.
#include <cstdint>
#include <functional>

#include <QPoint>

#include "WinDefs.h"

class QEvent;
class QWidget;
class QPaintEvent;
class QMouseEvent;
class QKeyEvent;
class QWheelEvent;
class CWnd;
class QAbstractScrollArea;

class WndEventBridge {
public:
    using BaseHandler = std::function<bool(QEvent*)>;
    // Handles one event of `widget`; `base` runs the widget's own handling.
    static bool Handle(QWidget* widget, QEvent* event, const BaseHandler& base);
    // Mouse events of a scroll area arrive at its viewport.
    static bool HandleViewport(QWidget* area, QEvent* event, const BaseHandler& base);
    // A scroll area whose window paints its viewport: the viewport's paint event.
    static bool PaintViewport(QAbstractScrollArea* area, QEvent* event, const BaseHandler& base);

private:
    static bool Paint(CWnd* window, QWidget* widget, QEvent* event, const BaseHandler& base);
    // A colour-keyed window paints through an image whose key-coloured
    // pixels are then cleared.
    static void PaintColourKeyed(CWnd* window, QWidget* widget, COLORREF key);
    static bool Mouse(CWnd* window, QWidget* widget, QMouseEvent* event, const BaseHandler& base);
    static bool PassBeneath(QWidget* widget, QMouseEvent* event);
    static QWidget* SiblingBeneath(QWidget* parent, QWidget* widget, QPoint point);
    static bool Wheel(CWnd* window, QWheelEvent* event, const BaseHandler& base);
    static bool Key(CWnd* window, QKeyEvent* event, const BaseHandler& base);
    static bool Deliver(CWnd* window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam, QEvent* event,
                        const BaseHandler& base);
};
