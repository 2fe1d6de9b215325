/*
 * Implements the rich edit control on a RichEditWidget: text, selection, character and paragraph
 * formats, pictures, links and scrolling all read or change its QTextDocument. Document positions
 * count each paragraph break as one character, so GetTextLength adds one per break for CRLF text
 * while PositionCount and selection offsets do not. Edits reach OnContentsChange through a
 * connection made once in OnAttached; it runs link detection and sends EN_CHANGE when the event
 * mask asks for it. Mouse messages over links become EN_LINK and file drops become EN_DROPFILES.
 * While no widget exists, methods return 0 or FALSE or do nothing.
 */
#include "CRichEditCtrl.h"

#include <algorithm>
#include <utility>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QUrl>

#include "CFont.h"
#include "Colour.h"
#include "ControlFactory.h"
#include "NotifyMessage.h"
#include "HandleTable.h"
#include "ProgramFolder.h"
#include "RichEditFormat.h"
#include "RichEditLinks.h"
#include "RichEditWidget.h"
#include "RichPlainText.h"

namespace {

// Runs at static initialisation and registers this class with ControlFactory under the class name
// that Create passes.
const bool richEditRegistered = ControlFactory::Register<CRichEditCtrl>(L"RichEdit20W");

// CRLF is replaced before lone CR, so "\r\n" becomes one paragraph break and not two; null text
// gives an empty string.
QString ParagraphsOf(LPCTSTR text) {
    QString value = QString::fromWCharArray(text ? text : L"");
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return value;
}

CString ToCString(const QString& text) { return CString(text.toStdWString()); }

// Puts the picture at the cursor, in place of its selection.
bool PutPicture(QTextCursor& cursor, LPCTSTR path, LPCTSTR code) {
    // The path is resolved through ProgramFolder, and an image that does not load inserts nothing
    // and returns false.
    const QString file = QString::fromStdWString(sys::ProgramFolder::Resolve(std::wstring_view(path ? path : L"")).wstring());
    const QImage image(file);
    if (image.isNull()) return false;
    // The resource name comes from the resolved file, so inserting the same file twice reuses one
    // name. The code string travels on the image format under kPictureCode.
    const QUrl name(QStringLiteral("vek-picture:") + file);
    cursor.document()->addResource(QTextDocument::ImageResource, name, image);
    QTextImageFormat format;
    format.setName(name.toString());
    format.setWidth(image.width());
    format.setHeight(image.height());
    format.setProperty(RichEditFormat::kPictureCode, QString::fromWCharArray(code ? code : L""));
    cursor.insertImage(format);
    return true;
}

QColor WindowColour() { return Colour::ToQt(::GetSysColor(COLOR_WINDOW)); }

}  // namespace

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"RichEdit20W", nullptr, style, rect, parent, id);
}

// No WS_BORDER drops the frame, no WS_VSCROLL hides the vertical bar, there is never a horizontal
// bar, and pasted rich text arrives as plain text.
QWidget* CRichEditCtrl::CreateWidget(QWidget* parent, DWORD style) {
    auto* edit = new RichEditWidget(parent);
    edit->setAcceptRichText(false);
    if (!(style & WS_BORDER)) edit->setFrameShape(QFrame::NoFrame);
    edit->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setReadOnly((style & ES_READONLY) != 0);
    return edit;
}

void CRichEditCtrl::OnAttached() {
    QTextEdit* edit = Edit();
    // The property marks the widget as wired, so attaching again adds no second connection and so
    // no second EN_CHANGE per edit.
    if (!edit || edit->property("vek_richedit_wired").toBool()) return;
    edit->setProperty("vek_richedit_wired", true);
    // The lambda captures the handle, not this, and looks the window up on each change, so a
    // change reaches nothing once the lookup fails.
    const HWND self = m_hWnd;
    QObject::connect(edit->document(), &QTextDocument::contentsChange, edit, [self](int position, int removed, int added) {
        if (auto* window = HandleTable::FindAs<CRichEditCtrl>(self))
            window->OnContentsChange(position, removed, added);
    });
}

QTextEdit* CRichEditCtrl::Edit() const { return qobject_cast<QTextEdit*>(GetWidget()); }

// ---------------------------------------------------------------- text

void CRichEditCtrl::SetWindowText(LPCTSTR text) {
    QTextEdit* edit = Edit();
    if (!edit) return;
    // One edit block, so the parent hears one EN_CHANGE, as from Windows.
    QTextCursor cursor(edit->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // Resetting the character and block formats keeps the old text's formatting off the new text.
    cursor.setCharFormat(QTextCharFormat());
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.insertText(ParagraphsOf(text));
    cursor.endEditBlock();
}

// Paragraphs end in CRLF here, matching GetTextLength.
void CRichEditCtrl::GetWindowText(CString& text) const { text = PlainText(0, PositionCount(), L"\r\n"); }

LONG CRichEditCtrl::PositionCount() const {
    const QTextEdit* edit = Edit();
    // characterCount includes the document's closing paragraph separator, hence the minus one; an
    // empty document gives 0.
    return edit ? edit->document()->characterCount() - 1 : 0;
}

LONG CRichEditCtrl::GetTextLength() const {
    const QTextEdit* edit = Edit();
    // Each block after the first adds one for its break becoming CRLF: "ab" and "cd" in two blocks
    // give PositionCount 5 and length 6, the length of "ab\r\ncd".
    return edit ? PositionCount() + edit->document()->blockCount() - 1 : 0;
}

LONG CRichEditCtrl::GetTextLengthEx(DWORD flags, UINT) const {
    // Of the flags, only GTL_USECRLF is looked at.
    return (flags & GTL_USECRLF) ? GetTextLength() : PositionCount();
}

int CRichEditCtrl::GetTextRange(int first, int last, CString& text) const {
    // Paragraphs end in a lone CR here, so a break takes one character, as it takes one position.
    text = PlainText(first, last, L"\r");
    return text.GetLength();
}

CString CRichEditCtrl::GetSelText() const {
    LONG start = 0;
    LONG end = 0;
    GetSel(start, end);
    return PlainText(start, end, L"\r");
}

CString CRichEditCtrl::PlainText(int first, int last, const wchar_t* paragraphEnd) const {
    const QTextEdit* edit = Edit();
    if (!edit) return CString();
    return ToCString(RichPlainText::Between(*edit->document(), first, last, QString::fromWCharArray(paragraphEnd)));
}

CString CRichEditCtrl::GetPositionText(LONG first, LONG last) const {
    const QTextEdit* edit = Edit();
    QString text;
    // One character per position, with each paragraph separator turned into CR; the range is
    // clipped to 0 and PositionCount, so an inverted range gives empty text.
    for (LONG i = std::max(LONG{0}, first); edit && i < std::min(last, PositionCount()); ++i) {
        const QChar character = edit->document()->characterAt(static_cast<int>(i));
        text += character == QChar::ParagraphSeparator ? QChar(u'\r') : character;
    }
    return ToCString(text);
}

// ---------------------------------------------------------------- selection and editing

void CRichEditCtrl::SetSel(LONG start, LONG end) {
    QTextEdit* edit = Edit();
    if (!edit) return;
    const LONG length = PositionCount();
    // A negative start puts the caret at the end with nothing selected, and a negative end selects
    // to the end, so SetSel(0, -1) selects everything.
    if (start < 0) start = end = length;
    if (end < 0) end = length;
    QTextCursor cursor = edit->textCursor();
    // The anchor goes at start and the cursor at end, so a start above end selects backwards;
    // GetSel still reports the smaller value first.
    cursor.setPosition(static_cast<int>(std::clamp(start, LONG{0}, length)));
    cursor.setPosition(static_cast<int>(std::clamp(end, LONG{0}, length)), QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

void CRichEditCtrl::GetSel(LONG& start, LONG& end) const {
    const QTextEdit* edit = Edit();
    start = edit ? edit->textCursor().selectionStart() : 0;
    end = edit ? edit->textCursor().selectionEnd() : 0;
}

void CRichEditCtrl::ReplaceSel(LPCTSTR text, BOOL) {
    // Inserts at the caret in place of any selection, with CR and CRLF turned into paragraph
    // breaks.
    if (QTextEdit* edit = Edit()) edit->insertPlainText(ParagraphsOf(text));
}

void CRichEditCtrl::Clear() {
    // The returned cursor is a copy but edits the same document, so the selected text is removed.
    if (QTextEdit* edit = Edit()) edit->textCursor().removeSelectedText();
}

void CRichEditCtrl::Copy() {
    if (QTextEdit* edit = Edit()) edit->copy();
}

BOOL CRichEditCtrl::InsertPicture(LPCTSTR path, LPCTSTR code) {
    QTextEdit* edit = Edit();
    if (!edit) return FALSE;
    QTextCursor cursor = edit->textCursor();
    // The widget's cursor is updated only after a successful insert, which leaves the caret after
    // the picture.
    if (!PutPicture(cursor, path, code)) return FALSE;
    edit->setTextCursor(cursor);
    return TRUE;
}

BOOL CRichEditCtrl::ReplaceWithPicture(LONG first, LONG last, LPCTSTR path, LPCTSTR code) {
    QTextEdit* edit = Edit();
    if (!edit) return FALSE;
    QTextCursor cursor(edit->document());
    // Uses its own cursor, so the user's caret and selection stay where they were.
    cursor.setPosition(static_cast<int>(first));
    cursor.setPosition(static_cast<int>(last), QTextCursor::KeepAnchor);
    return PutPicture(cursor, path, code) ? TRUE : FALSE;
}

// Called from OnContentsChange with the start and end of added text; it does nothing here.
void CRichEditCtrl::OnTextAdded(LONG, LONG) {}

// ---------------------------------------------------------------- formats

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT2W& format) {
    QTextEdit* edit = Edit();
    if (!edit) return FALSE;
    // CFM_LINK is handled apart from the other fields, through RichEditLinks.
    const QTextCharFormat merge = RichEditFormat::ToQt(format);
    const bool link = (format.dwEffects & CFE_LINK) != 0;
    QTextCursor cursor = edit->textCursor();
    // With a selection the format merges into the selected text; without one it becomes the
    // caret's format for the text typed next.
    if (cursor.hasSelection()) {
        cursor.mergeCharFormat(merge);
        if (format.dwMask & CFM_LINK)
            RichEditLinks::Mark(*edit->document(), cursor.selectionStart(), cursor.selectionEnd(), link, false);
        return TRUE;
    }
    QTextCharFormat current = edit->currentCharFormat();
    current.merge(merge);
    if (format.dwMask & CFM_LINK) RichEditLinks::Restyle(current, link, false);
    edit->setCurrentCharFormat(current);
    return TRUE;
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT2W& format) const {
    const QTextEdit* edit = Edit();
    if (!edit) return 0;
    const QTextCursor selection = edit->textCursor();
    QTextCharFormat current = edit->currentCharFormat();
    if (selection.hasSelection()) {
        QTextCursor first(edit->document());
        // A cursor reports the format of the character before it, so one past the start reads the
        // selection's first character.
        first.setPosition(selection.selectionStart() + 1);
        current = first.charFormat();
    }
    format = RichEditFormat::FromQt(current, edit->document()->defaultFont());
    return format.dwMask;
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT2W& format) {
    QTextEdit* edit = Edit();
    if (!edit) return FALSE;
    // Starts from the current default font and text colour so fields the format leaves out keep
    // their values. The merged font becomes the document's default, and its colour becomes the
    // palette's text colour.
    QTextCharFormat defaults;
    defaults.setFont(edit->document()->defaultFont());
    defaults.setForeground(edit->palette().color(QPalette::Text));
    defaults.merge(RichEditFormat::ToQt(format));
    edit->document()->setDefaultFont(defaults.font());
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, defaults.foreground().color());
    edit->setPalette(palette);
    edit->setCurrentCharFormat(defaults);
    return TRUE;
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT2W& format) const {
    const QTextEdit* edit = Edit();
    if (!edit) return 0;
    QTextCharFormat defaults;
    defaults.setFont(edit->document()->defaultFont());
    defaults.setForeground(edit->palette().color(QPalette::Text));
    format = RichEditFormat::FromQt(defaults, edit->document()->defaultFont());
    return format.dwMask;
}

BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT2& format) {
    QTextEdit* edit = Edit();
    if (!edit) return FALSE;
    const QTextCursor selection = edit->textCursor();
    // Covers each paragraph the selection touches, from the block holding its start through the
    // block holding its end; with no selection, only the caret's paragraph.
    const QTextBlock last = edit->document()->findBlock(selection.selectionEnd());
    for (QTextBlock block = edit->document()->findBlock(selection.selectionStart()); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = block.blockFormat();
        RichEditFormat::Apply(format, blockFormat);
        QTextCursor(block).setBlockFormat(blockFormat);
        if (block == last) break;
    }
    return TRUE;
}

DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT2& format) const {
    const QTextEdit* edit = Edit();
    if (!edit) return 0;
    // Reads only the paragraph at the cursor's position, even when the selection spans several.
    format = RichEditFormat::FromQt(edit->textCursor().blockFormat());
    return format.dwMask;
}

COLORREF CRichEditCtrl::SetBackgroundColor(BOOL systemColour, COLORREF colour) {
    QTextEdit* edit = Edit();
    if (!edit) return 0;
    QPalette palette = edit->palette();
    // Returns the previous background; with systemColour set the window colour is used and colour
    // is not read.
    const COLORREF previous = Colour::FromQt(palette.color(QPalette::Base));
    palette.setColor(QPalette::Base, systemColour ? WindowColour() : Colour::ToQt(colour));
    edit->setPalette(palette);
    return previous;
}

// ---------------------------------------------------------------- behaviour

DWORD CRichEditCtrl::SetEventMask(DWORD mask) { return std::exchange(eventMask_, mask); }

BOOL CRichEditCtrl::SetAutoURLDetect(BOOL enable) {
    autoUrlDetect_ = enable != FALSE;
    // Turning detection on scans all the text at once; turning it off changes no existing link.
    if (QTextEdit* edit = Edit(); edit && autoUrlDetect_)
        RichEditLinks::DetectAddresses(*edit->document(), 0, static_cast<int>(PositionCount()));
    return TRUE;
}

BOOL CRichEditCtrl::SetReadOnly(BOOL readOnly) {
    if (QTextEdit* edit = Edit()) edit->setReadOnly(readOnly != FALSE);
    return TRUE;
}

void CRichEditCtrl::OnContentsChange(int position, int, int added) {
    // The flag stops changes made by OnTextAdded or DetectAddresses from running this again
    // through contentsChange. Those nested changes also send no EN_CHANGE of their own.
    if (reactingToChange_) return;
    reactingToChange_ = true;
    if (added > 0) OnTextAdded(position, position + added);
    // Only the added span is scanned, capped at PositionCount.
    if (autoUrlDetect_)
        RichEditLinks::DetectAddresses(*Edit()->document(), position,
                                       std::min(position + added, static_cast<int>(PositionCount())));
    reactingToChange_ = false;
    // Sent after the flag is cleared, once per outer change, and only when ENM_CHANGE is in the
    // mask.
    if (eventMask_ & ENM_CHANGE) NotifyParent(EN_CHANGE);
}

// ---------------------------------------------------------------- lines and scrolling

int CRichEditCtrl::GetLineCount() const {
    const QTextEdit* edit = Edit();
    if (!edit) return 0;
    // Asking for the document size lays the text out, so lineCount counts wrapped lines as they
    // stand now.
    edit->document()->documentLayout()->documentSize();
    return edit->document()->lineCount();
}

void CRichEditCtrl::LineScroll(int lines, int) {
    QTextEdit* edit = Edit();
    if (!edit) return;
    QScrollBar* bar = edit->verticalScrollBar();
    // Lines become pixels at the widget font's line spacing; the scroll bar clamps the value to
    // its range.
    bar->setValue(bar->value() + lines * edit->fontMetrics().lineSpacing());
}

void CRichEditCtrl::Scroll(WORD request) {
    QTextEdit* edit = Edit();
    if (!edit) return;
    // The text is laid out first so the scroll range is up to date before SB_BOTTOM or a page step
    // reads it.
    edit->document()->documentLayout()->documentSize();
    QScrollBar* bar = edit->verticalScrollBar();
    switch (request) {
        case SB_TOP: bar->setValue(bar->minimum()); break;
        case SB_BOTTOM: bar->setValue(bar->maximum()); break;
        case SB_LINEUP: LineScroll(-1); break;
        case SB_LINEDOWN: LineScroll(1); break;
        case SB_PAGEUP: bar->setValue(bar->value() - bar->pageStep()); break;
        case SB_PAGEDOWN: bar->setValue(bar->value() + bar->pageStep()); break;
        default: break;
    }
}

// ---------------------------------------------------------------- messages

namespace {

// The position of the character drawn under a point of the viewport, or -1.
int CharacterUnder(const QTextEdit& edit, QPoint point) {
    // Adding the scroll offsets turns a viewport point into document coordinates.
    const QPointF at = point + QPoint(edit.horizontalScrollBar()->value(), edit.verticalScrollBar()->value());
    // ExactHit gives -1 for a point away from any text.
    const int cursorPosition = edit.document()->documentLayout()->hitTest(at, Qt::ExactHit);
    if (cursorPosition < 0) return -1;
    const QTextBlock block = edit.document()->findBlock(cursorPosition);
    const QTextLine line = block.layout()->lineForTextPosition(cursorPosition - block.position());
    if (!line.isValid()) return cursorPosition;
    const qreal x = block.layout()->position().x() + line.cursorToX(cursorPosition - block.position());
    // hitTest returns a cursor position, which is a gap between characters, and a point left of
    // that gap lies on the character before it. If the hit returns 4 but the point is left of gap
    // 4's x, it is over character 3.
    return at.x() < x ? cursorPosition - 1 : cursorPosition;
}

}  // namespace

bool CRichEditCtrl::NotifyLink(UINT message, WPARAM wParam, LPARAM lParam) {
    const QTextEdit* edit = Edit();
    // With no ENM_LINK in the mask or no link under the point, returns false so the message goes
    // on to default handling.
    if (!edit || !(eventMask_ & ENM_LINK)) return false;
    const int position = CharacterUnder(*edit, QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    const auto link = position < 0 ? std::nullopt : RichEditLinks::Around(*edit->document(), position);
    if (!link) return false;
    ENLINK info;
    info.msg = message;
    info.wParam = wParam;
    info.lParam = lParam;
    info.chrg = *link;
    // A nonzero answer from the parent consumes the mouse message.
    return SendNotify(*this, info.nmhdr, EN_LINK) != 0;
}

void CRichEditCtrl::NotifyDrop(HDROP drop) {
    if (!(eventMask_ & ENM_DROPFILES)) return;
    ENDROPFILES info;
    info.hDrop = drop;
    LONG end = 0;
    // cp is the selection start, reported as the drop position.
    GetSel(info.cp, end);
    SendNotify(*this, info.nmhdr, EN_DROPFILES);
}

LRESULT CRichEditCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The handle is kept because a handler, such as a parent reacting to EN_KILLFOCUS, may destroy
    // the window, and then default handling is skipped.
    const HWND self = m_hWnd;
    switch (message) {
        case EM_REPLACESEL: ReplaceSel(reinterpret_cast<LPCTSTR>(lParam), static_cast<BOOL>(wParam)); return 0;
        case EM_SETSEL: SetSel(static_cast<LONG>(wParam), static_cast<LONG>(lParam)); return 0;
        case EM_SCROLLCARET:
            if (QTextEdit* edit = Edit()) edit->ensureCursorVisible();
            return 0;
        // Returns the old mask.
        case EM_SETEVENTMASK: return SetEventMask(static_cast<DWORD>(lParam));
        case EM_GETEVENTMASK: return eventMask_;
        case EM_AUTOURLDETECT: SetAutoURLDetect(static_cast<BOOL>(wParam)); return 0;
        case WM_CLEAR: Clear(); return 0;
        case WM_COPY: Copy(); return 0;
        case WM_SETFONT: SetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam))); return 0;
        case WM_DROPFILES: NotifyDrop(reinterpret_cast<HDROP>(wParam)); return 0;
        case WM_VSCROLL: Scroll(LOWORD(wParam)); return 0;
        // Focus changes notify the parent and then still go on to default handling.
        case WM_SETFOCUS: NotifyParent(EN_SETFOCUS); break;
        case WM_KILLFOCUS: NotifyParent(EN_KILLFOCUS); break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MOUSEMOVE:
            if (NotifyLink(message, wParam, lParam)) return 0;
            break;
        default: break;
    }
    return HandleTable::IsLive(self) ? CWnd::DefWindowProc(message, wParam, lParam) : 0;
}
