#pragma once
// Drives windows as a user or the system would, and reads them back.
#include <QString>
#include <Qt>

#include "CWnd.h"

class QWidget;

class WindowProbe {
public:
    // Runs the event loop for a while, so posted messages, timers and paints happen.
    static void ProcessEvents(int milliseconds = 0);
    // Whether the window's client area is wide enough for its text on one
    // line, as its font measures it (the fractional advance rounded up).
    static bool HoldsItsText(CWnd* window);
    static void LeftClick(CWnd* window, int x, int y);
    // A click as the window system delivers it: the widget under the point
    // that takes focus on a click gets the keyboard first. A sent click alone
    // moves no focus.
    static void LeftClickTakingFocus(CWnd* window, int x, int y);
    // Clicks a day of the month a month calendar shows; false when it shows
    // no such day.
    static bool ClickCalendarDay(CWnd* calendar, int day);
    static bool ClickCalendarDay(QWidget* calendar, int day);
    static void LeftPress(CWnd* window, int x, int y);
    static void MouseMoveTo(CWnd* window, int x, int y, Qt::MouseButtons buttons);
    static void LeftRelease(CWnd* window, int x, int y);
    // Moves the mouse to the middle of the control; the cursor then shown there.
    static Qt::CursorShape CursorAfterMoveOver(CWnd* control);
    // A key press and release sent to the window's widget (or its focus child).
    static void Key(CWnd* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    const QString& text = QString());
};
