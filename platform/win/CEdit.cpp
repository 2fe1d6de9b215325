/*
 * Puts a Windows edit control on a Qt widget: a QLineEdit for a single line, or a QPlainTextEdit
 * in a scrolling wrapper when ES_MULTILINE is set. CreateWidget picks the widget, and OnAttached
 * turns the style bits into widget settings and connects text changes to EN_CHANGE. Every other
 * method asks which of the two widgets it holds and acts on that one. When it holds neither, it
 * changes nothing, or gives empty text and a zero selection.
 */
#include "CEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextCursor>

#include "Colour.h"
#include "HandleTable.h"
#include "WndWidget.h"

QWidget* CEdit::CreateWidget(QWidget* parent, DWORD style) {
    // ES_MULTILINE is read only here, so the kind of widget is fixed when the window is made.
    if (style & ES_MULTILINE) return new WndScrollWidget<QPlainTextEdit>(parent);
    return new WndWidget<QLineEdit>(parent);
}

void CEdit::OnAttached() {
    const HWND self = m_hWnd;
    const DWORD style = GetStyle();
    // The lambda keeps the handle, not this, and looks the window up when the signal comes, so a
    // signal after the window has left the handle table notifies no one.
    auto changed = [self] {
        if (CWnd* window = HandleTable::Find(self)) static_cast<CEdit*>(window)->NotifyParent(EN_CHANGE);
    };
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget())) {
        // The property marks a widget already set up, so a second OnAttached on the same widget
        // does not connect textChanged twice and send EN_CHANGE twice per change.
        if (line->property("vek_edit_wired").toBool()) return;
        line->setProperty("vek_edit_wired", true);
        line->setFrame(!(style & WS_BORDER) ? false : true);
        if (style & ES_PASSWORD) line->setEchoMode(QLineEdit::Password);
        if (style & ES_READONLY) line->setReadOnly(true);
        // ES_NUMBER lets only the digits 0 to 9 be typed; an empty text still passes the
        // validator.
        if (style & ES_NUMBER)
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), line));
        // textChanged also fires for setText, so SetWindowText sends EN_CHANGE just as typing
        // does.
        QObject::connect(line, &QLineEdit::textChanged, line, changed);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(GetWidget())) {
        if (text->property("vek_edit_wired").toBool()) return;
        text->setProperty("vek_edit_wired", true);
        if (style & ES_READONLY) text->setReadOnly(true);
        // As on Windows: scroll bars only where the style asks for them, and
        // without a border the text starts at the control's edge.
        text->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        text->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        if (!(style & WS_BORDER)) {
            text->setFrameShape(QFrame::NoFrame);
            text->document()->setDocumentMargin(0);
        }
        QObject::connect(text, &QPlainTextEdit::textChanged, text, changed);
    }
}

void CEdit::OnSetFocus(CWnd* old) {
    CWnd::OnSetFocus(old);
    // The parent hears EN_SETFOCUS only after the base class has handled the focus.
    NotifyParent(EN_SETFOCUS);
}

void CEdit::OnKillFocus(CWnd* next) {
    CWnd::OnKillFocus(next);
    NotifyParent(EN_KILLFOCUS);
}

void CEdit::ShowAsLabel(COLORREF textColour) {
    QWidget* widget = GetWidget();
    if (!widget) return;
    widget->setFocusPolicy(Qt::NoFocus);
    widget->clearFocus();
    // The colour goes in as Qt's #rrggbb name; clearing the focus first takes away a caret already
    // shown.
    widget->setStyleSheet(QStringLiteral("background: transparent; border: none; padding: 0; color: %1;")
                              .arg(Colour::ToQt(textColour).name()));
}

// As the system's edit, a new text shows from its start: the caret goes
// home instead of to the end, which would scroll a long text into view by
// its tail.
void CEdit::SetWindowText(LPCTSTR text) {
    // A null text is taken as empty.
    const QString value = QString::fromWCharArray(text ? text : L"");
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget())) {
        line->setText(value);
        line->home(false);
    }
    // A multi-line edit just has its whole text replaced.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(GetWidget())) edit->setPlainText(value);
}

void CEdit::GetWindowText(CString& text) const {
    // A multi-line text comes back with each line ending in \r\n, as Windows gives it: "a\nb"
    // reads as "a\r\nb". With neither widget the text is emptied.
    if (const auto* line = qobject_cast<QLineEdit*>(GetWidget()))
        text = CString(line->text().toStdWString());
    else if (const auto* edit = qobject_cast<QPlainTextEdit*>(GetWidget()))
        text = CString(edit->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdWString());
    else
        text.Empty();
}

void CEdit::LimitText(int maxCharacters) {
    // Only a single-line edit is limited; zero or less means 32767 characters.
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget())) line->setMaxLength(maxCharacters > 0 ? maxCharacters : 32767);
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget())) line->setReadOnly(readOnly);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(GetWidget())) edit->setReadOnly(readOnly);
    // Always TRUE, whether or not there was a widget to change.
    return TRUE;
}

void CEdit::SetSel(int start, int end, BOOL) {
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget())) {
        // A start of -1 removes the selection.
        if (start == -1) {
            line->deselect();
            return;
        }
        // A negative end means the end of the text: SetSel(0, -1) on "hello" gives setSelection
        // start 0 and length 5. The noScroll flag is not used.
        const int last = end < 0 ? static_cast<int>(line->text().size()) : end;
        line->setSelection(start, last - start);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(GetWidget())) {
        QTextCursor cursor = edit->textCursor();
        const int length = static_cast<int>(edit->toPlainText().size());
        // The multi-line edit clamps both ends into the text; the anchor goes to start, then the
        // cursor moves to end with KeepAnchor.
        cursor.setPosition(std::clamp(start, 0, length));
        cursor.setPosition(end < 0 ? length : std::clamp(end, 0, length), QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    }
}

void CEdit::GetSel(int& start, int& end) const {
    start = end = 0;
    if (const auto* line = qobject_cast<QLineEdit*>(GetWidget())) {
        // With no selection both ends are the caret position.
        start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        end = line->hasSelectedText() ? line->selectionEnd() : start;
    } else if (const auto* edit = qobject_cast<QPlainTextEdit*>(GetWidget())) {
        start = edit->textCursor().selectionStart();
        end = edit->textCursor().selectionEnd();
    }
}

void CEdit::ReplaceSel(LPCTSTR text, BOOL) {
    const QString value = QString::fromWCharArray(text ? text : L"");
    // Both widgets replace the current selection, or insert at the caret when there is none;
    // canUndo is not used.
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget())) line->insert(value);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(GetWidget())) edit->insertPlainText(value);
}

// Replacing the selection with nothing deletes it.
void CEdit::Clear() { ReplaceSel(L""); }

void CEdit::SetPasswordChar(wchar_t character) {
    // Any non-zero character turns on Qt's own password masking, and the character itself is not
    // used; zero shows the text again.
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget()))
        line->setEchoMode(character ? QLineEdit::Password : QLineEdit::Normal);
}
