#include "CToolTipCtrl.h"

#include <QFontMetrics>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

#include "HandleTable.h"

namespace {

QWidget* WidgetOf(HWND window) {
    CWnd* live = HandleTable::Find(window);
    return live ? live->GetWidget() : nullptr;
}

// The desktop's tip wraps rich text only: a text wider than the limit goes
// into a block of exactly that width.
QString TipText(const CString& text, int maxWidth) {
    const QString plain = QString::fromStdWString(text.str());
    if (maxWidth < 0 || QFontMetrics(QToolTip::font()).horizontalAdvance(plain) <= maxWidth) return plain;
    return QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(maxWidth).arg(plain.toHtmlEscaped());
}

}  // namespace

BOOL CToolTipCtrl::Create(CWnd*, DWORD) {
    created_ = true;
    return TRUE;
}

void CToolTipCtrl::DestroyToolTip() {
    Pop();
    for (Tool& tool : tools_) {
        tool.text.Empty();
        ApplyTip(tool);
    }
    tools_.clear();
    created_ = false;
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, LPCTSTR text) {
    if (!tool || !tool->GetWidget()) return FALSE;
    Tool* known = Find(tool->GetSafeHwnd());
    if (!known) known = &tools_.emplace_back(Tool{tool->GetSafeHwnd(), CString()});
    known->text = text ? text : L"";
    ApplyTip(*known);
    return TRUE;
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* tool) { AddTool(tool, text); }

void CToolTipCtrl::Activate(BOOL active) {
    active_ = active != FALSE;
    if (!active_) Pop();
    for (const Tool& tool : tools_) ApplyTip(tool);
}

void CToolTipCtrl::SetDelayTime(DWORD duration, int milliseconds) {
    if (duration == TTDT_INITIAL) initialDelay_ = milliseconds;
}

int CToolTipCtrl::SetMaxTipWidth(int width) {
    const int before = maxWidth_;
    maxWidth_ = width;
    for (const Tool& tool : tools_) ApplyTip(tool);
    return before;
}

void CToolTipCtrl::Pop() { QToolTip::hideText(); }

void CToolTipCtrl::RelayEvent(MSG* msg) {
    if (!msg || msg->message != WM_MOUSEMOVE || !active_ || initialDelay_ != 0) return;
    if (const Tool* tool = Find(msg->hwnd); tool && !tool->text.IsEmpty()) ShowNow(*tool, msg->pt);
}

CToolTipCtrl::Tool* CToolTipCtrl::Find(HWND window) {
    const auto found = std::find_if(tools_.begin(), tools_.end(), [window](const Tool& tool) { return tool.window == window; });
    return found == tools_.end() ? nullptr : &*found;
}

// The desktop shows the widget's own tip after its hover delay.
void CToolTipCtrl::ApplyTip(const Tool& tool) const {
    if (QWidget* widget = WidgetOf(tool.window)) widget->setToolTip(active_ ? TipText(tool.text, maxWidth_) : QString());
}

// A tip already on show with this text stays as it is.
void CToolTipCtrl::ShowNow(const Tool& tool, POINT at) const {
    QWidget* widget = WidgetOf(tool.window);
    if (!widget) return;
    const QString text = TipText(tool.text, maxWidth_);
    if (QToolTip::isVisible() && QToolTip::text() == text) return;
    QToolTip::showText(QPoint(at.x, at.y), text, widget);
}
