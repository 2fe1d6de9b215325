/*
 * Backs the progress control with a QProgressBar. The position and range live in the bar, and the
 * step size lives in step_. The PBM_ messages go to the members of the same names. Each member
 * finds the bar through qobject_cast, and until the widget exists it does nothing or returns 0.
 */
#include "CProgressCtrl.h"

#include <QProgressBar>

#include "WndWidget.h"

QWidget* CProgressCtrl::CreateWidget(QWidget* parent, DWORD) {
    auto* bar = new WndWidget<QProgressBar>(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

void CProgressCtrl::SetRange32(int lower, int upper) {
    if (auto* bar = qobject_cast<QProgressBar*>(GetWidget())) bar->setRange(lower, upper);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
    const auto* bar = qobject_cast<QProgressBar*>(GetWidget());
    lower = bar ? bar->minimum() : 0;
    upper = bar ? bar->maximum() : 0;
}

int CProgressCtrl::SetPos(int position) {
    auto* bar = qobject_cast<QProgressBar*>(GetWidget());
    if (!bar) return 0;
    const int previous = bar->value();
    // Positions outside the range are clamped: with range 0..100, SetPos(150) leaves 100 and still
    // returns the old value.
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
    return previous;
}

int CProgressCtrl::GetPos() const {
    const auto* bar = qobject_cast<QProgressBar*>(GetWidget());
    return bar ? bar->value() : 0;
}

int CProgressCtrl::SetStep(int step) {
    const int previous = step_;
    step_ = step;
    return previous;
}

int CProgressCtrl::StepIt() {
    auto* bar = qobject_cast<QProgressBar*>(GetWidget());
    if (!bar) return 0;
    const int previous = bar->value();
    // Windows wraps round to the start when the step passes the end.
    const int next = previous + step_;
    // With range 0..100, value 95 and step 10, next is 105, so the bar shows 0 + (105 - 100) = 5.
    bar->setValue(next > bar->maximum() ? bar->minimum() + (next - bar->maximum()) : next);
    return previous;
}

LRESULT CProgressCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case PBM_SETPOS: return SetPos(static_cast<int>(wParam));
        case PBM_SETSTEP: return SetStep(static_cast<int>(wParam));
        case PBM_STEPIT: return StepIt();
        // The lower bound comes in wParam and the upper bound in lParam.
        case PBM_SETRANGE32: SetRange32(static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
        case PBM_GETPOS: return GetPos();
        default: return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
