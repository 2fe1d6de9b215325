#pragma once
// A rich edit control over QTextEdit. Character positions count each
// character, each picture and each paragraph end as one. Pictures carry the
// code text they were inserted with, and every plain text read out of the
// control gives that code in the picture's place.
//
// Notifications to the parent: EN_SETFOCUS and EN_KILLFOCUS always;
// EN_CHANGE with ENM_CHANGE; EN_LINK (WM_NOTIFY, ENLINK) for mouse messages
// over a link with ENM_LINK, where a non-zero answer keeps the message from
// the control; EN_DROPFILES (WM_NOTIFY, ENDROPFILES) with ENM_DROPFILES when
// files are dropped on it.
#include "CWnd.h"

class QTextEdit;

class CRichEditCtrl : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // --- Text ---
    // Pictures as their codes, paragraph ends as "\r\n".
    void SetWindowText(LPCTSTR text) override;
    void GetWindowText(CString& text) const override;
    using CWnd::GetWindowText;
    // The length of the text with "\r\n" paragraph ends, a picture counting one.
    LONG GetTextLength() const;
    // GTL_USECRLF: as GetTextLength; otherwise the number of positions.
    LONG GetTextLengthEx(DWORD flags = GTL_DEFAULT, UINT codepage = 1200) const;
    // Positions [first, last); paragraph ends as "\r". Answers the length.
    int GetTextRange(int first, int last, CString& text) const;
    CString GetSelText() const;

    // --- Selection and editing ---
    // start -1 puts the caret at the end; end -1 means the end.
    void SetSel(LONG start, LONG end);
    void SetSel(CHARRANGE& range) { SetSel(range.cpMin, range.cpMax); }
    void GetSel(LONG& start, LONG& end) const;
    void GetSel(CHARRANGE& range) const { GetSel(range.cpMin, range.cpMax); }
    // "\r\n", "\r" and "\n" each end a paragraph.
    void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
    void Clear();
    void Copy();
    // Replaces the selection with the picture in `path` (a Windows-style
    // path goes under the program folder), carrying `code`. FALSE when the
    // file is no picture.
    BOOL InsertPicture(LPCTSTR path, LPCTSTR code);

    // --- Formats ---
    BOOL SetSelectionCharFormat(CHARFORMAT2W& format);
    DWORD GetSelectionCharFormat(CHARFORMAT2W& format) const;
    // The format of text that has none of its own, and of what follows.
    BOOL SetDefaultCharFormat(CHARFORMAT2W& format);
    DWORD GetDefaultCharFormat(CHARFORMAT2W& format) const;
    // Applies to the paragraphs of the selection.
    BOOL SetParaFormat(PARAFORMAT2& format);
    DWORD GetParaFormat(PARAFORMAT2& format) const;
    COLORREF SetBackgroundColor(BOOL systemColour, COLORREF colour);

    // --- Behaviour ---
    DWORD SetEventMask(DWORD mask);
    DWORD GetEventMask() const { return eventMask_; }
    // Marks addresses (http, https, ftp, mailto, www.) as links while on.
    BOOL SetAutoURLDetect(BOOL enable = TRUE);
    BOOL SetReadOnly(BOOL readOnly = TRUE);

    // --- Lines and scrolling ---
    int GetLineCount() const;
    void LineScroll(int lines, int chars = 0);

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD style) override;
    void OnAttached() override;
    bool ErasesBackground() const override { return false; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Text came in at [first, last), typed, pasted or put in by a call.
    virtual void OnTextAdded(LONG first, LONG last);
    // One character per position: a picture as U+FFFC, a paragraph end as "\r".
    CString GetPositionText(LONG first, LONG last) const;
    // Puts a picture in place of [first, last) without moving the caret.
    BOOL ReplaceWithPicture(LONG first, LONG last, LPCTSTR path, LPCTSTR code);

private:
    QTextEdit* Edit() const;
    void OnContentsChange(int position, int removed, int added);
    bool NotifyLink(UINT message, WPARAM wParam, LPARAM lParam);
    void NotifyDrop(HDROP drop);
    void Scroll(WORD request);
    CString PlainText(int first, int last, const wchar_t* paragraphEnd) const;
    LONG PositionCount() const;

    DWORD eventMask_ = ENM_NONE;
    bool autoUrlDetect_ = false;
    bool reactingToChange_ = false;
};
