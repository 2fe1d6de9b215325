/*
 * Keeps a list of tools, each a window handle with its text, and turns every change of text,
 * colour, width or activity into the tool widget's own Qt tool tip through ApplyTip. RelayEvent
 * adds a second path for mouse moves the owner passes on. With an initial delay it restarts a
 * single-shot timer that shows the tool's current text where the pointer rested; with zero it
 * shows the tip at once. TipText serves both paths, so colour and wrapping look the same either
 * way. Windows are looked up by handle each time, so a tool whose window is gone is skipped.
 */
#include "CToolTipCtrl.h"

#include <QFontMetrics>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

#include "Colour.h"
#include "HandleTable.h"

namespace {

// Resolves the handle through the handle table on every call, so a destroyed tool window yields
// null and callers return without touching its widget.
QWidget* WidgetOf(HWND window) {
    CWnd* live = HandleTable::Find(window);
    return live ? live->GetWidget() : nullptr;
}

}  // namespace

CToolTipCtrl::CToolTipCtrl() = default;

CToolTipCtrl::~CToolTipCtrl() = default;

// The desktop's tip wraps and colours rich text only: a text wider than the
// limit goes into a block of exactly that width.
QString CToolTipCtrl::TipText(const CString& text) const {
    const QString plain = QString::fromStdWString(text.str());
    // Wrapping is decided by the text's measured width in the tool-tip font. Example: with
    // maxWidth_ 200 and a text 250 pixels wide, wraps is true; with maxWidth_ -1 it is never true.
    const bool wraps = maxWidth_ >= 0 && QFontMetrics(QToolTip::font()).horizontalAdvance(plain) > maxWidth_;
    // Empty text, or text that needs neither wrapping nor colour, stays plain, so the desktop
    // shows it unchanged.
    if (plain.isEmpty() || (!wraps && !textColour_)) return plain;
    // Escaping comes before any markup is added, so a character such as < in the tool's text is
    // shown rather than read as a tag.
    QString rich = plain.toHtmlEscaped();
    if (textColour_) rich = QStringLiteral("<font color=\"%1\">%2</font>").arg(Colour::ToQt(*textColour_).name(), rich);
    // The table encloses the already coloured text, so colour and wrapping can both apply at once.
    if (wraps) rich = QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(maxWidth_).arg(rich);
    return rich;
}

// No window is made here: Create only records that the control exists and whether TTS_ALWAYSTIP is
// set, which ApplyTip reads.
BOOL CToolTipCtrl::Create(CWnd*, DWORD style) {
    created_ = true;
    alwaysTip_ = (style & TTS_ALWAYSTIP) != 0;
    return TRUE;
}

void CToolTipCtrl::DestroyToolTip() {
    Pop();
    // Each tool's text is emptied and applied before the list is cleared, so every widget drops
    // the tip it was given; clearing the list alone would leave those tips in place.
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
    // A window already known keeps its entry, so adding the same tool twice only replaces its
    // text.
    if (!known) known = &tools_.emplace_back(Tool{tool->GetSafeHwnd(), CString()});
    known->text = text ? text : L"";
    ApplyTip(*known);
    return TRUE;
}

// Goes through AddTool, so updating a tool that was never added registers it.
void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* tool) { AddTool(tool, text); }

void CToolTipCtrl::Activate(BOOL active) {
    active_ = active != FALSE;
    // Turning off hides a tip on show and blanks every widget's tip; turning on restores them from
    // the kept texts.
    if (!active_) Pop();
    for (const Tool& tool : tools_) ApplyTip(tool);
}

void CToolTipCtrl::SetDelayTime(DWORD duration, int milliseconds) {
    // Other durations are accepted and dropped.
    if (duration == TTDT_INITIAL || duration == TTDT_AUTOMATIC) initialDelay_ = milliseconds;
}

void CToolTipCtrl::SetTipTextColor(COLORREF colour) {
    textColour_ = colour;
    for (const Tool& tool : tools_) ApplyTip(tool);
}

int CToolTipCtrl::SetMaxTipWidth(int width) {
    const int before = maxWidth_;
    maxWidth_ = width;
    for (const Tool& tool : tools_) ApplyTip(tool);
    return before;
}

void CToolTipCtrl::Pop() { QToolTip::hideText(); }

void CToolTipCtrl::RelayEvent(MSG* msg) {
    // Only relayed WM_MOUSEMOVE counts. Nothing happens while inactive or while initialDelay_ is
    // still -1, where the widget's own hover tip does the work.
    if (!msg || msg->message != WM_MOUSEMOVE || !active_ || initialDelay_ < 0) return;
    if (initialDelay_ > 0) {
        ShowAfterDelay(msg->hwnd, msg->pt);
        return;
    }
    // With a zero delay the tip is shown on each relayed move; ShowNow leaves a tip already
    // showing this text alone.
    if (const Tool* tool = Find(msg->hwnd); tool && !tool->text.IsEmpty()) ShowNow(*tool, msg->pt);
}

// The text is the tool's when the delay ends, so a text changed while the
// pointer rests is the one shown.
void CToolTipCtrl::ShowAfterDelay(HWND tool, POINT at) {
    restingOn_ = tool;
    restingAt_ = at;
    // The timer and its connection are made once. Later calls only update the resting place and
    // restart it, so a steady stream of moves keeps pushing the tip back until the pointer stops.
    if (!delay_) {
        delay_ = std::make_unique<QTimer>();
        delay_->setSingleShot(true);
        QObject::connect(delay_.get(), &QTimer::timeout, [this] {
            // The tool is found again by handle, and active_ is checked when the timer fires, so a
            // tool removed or a control deactivated during the wait shows nothing.
            if (const Tool* resting = Find(restingOn_); resting && active_ && !resting->text.IsEmpty())
                ShowNow(*resting, restingAt_);
        });
    }
    delay_->start(initialDelay_);
}

CToolTipCtrl::Tool* CToolTipCtrl::Find(HWND window) {
    const auto found = std::find_if(tools_.begin(), tools_.end(), [window](const Tool& tool) { return tool.window == window; });
    return found == tools_.end() ? nullptr : &*found;
}

// The desktop shows the widget's own tip after its hover delay.
void CToolTipCtrl::ApplyTip(const Tool& tool) const {
    QWidget* widget = WidgetOf(tool.window);
    if (!widget) return;
    // An inactive control gives the widget an empty tip, which shows nothing.
    widget->setToolTip(active_ ? TipText(tool.text) : QString());
    // TTS_ALWAYSTIP lets the widget show its tip even while its window is not the active one.
    if (alwaysTip_) widget->setAttribute(Qt::WA_AlwaysShowToolTips);
}

// A tip already on show with this text stays as it is.
void CToolTipCtrl::ShowNow(const Tool& tool, POINT at) const {
    QWidget* widget = WidgetOf(tool.window);
    if (!widget) return;
    const QString text = TipText(tool.text);
    // Without this check every relayed move would show the same tip again at the new pointer
    // position.
    if (QToolTip::isVisible() && QToolTip::text() == text) return;
    QToolTip::showText(QPoint(at.x, at.y), text, widget);
}
