#pragma once
#include "CWnd.h"

// A single-line edit, or a multi-line one with ES_MULTILINE. EN_CHANGE goes
// to the parent whenever the text changes, as SetWindowText changes it too;
// EN_SETFOCUS and EN_KILLFOCUS as the focus comes and goes.
class CEdit : public CWnd {
public:
    void SetWindowText(LPCTSTR text) override;
    void GetWindowText(CString& text) const override;
    using CWnd::GetWindowText;
    void LimitText(int maxCharacters);
    void SetLimitText(int maxCharacters) { LimitText(maxCharacters); }
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
    void Clear();
    void SetPasswordChar(wchar_t character);
    // Shows the text like a label: in `textColour` straight on the parent's
    // background (what a hollow WM_CTLCOLOR brush gives), with no caret, and
    // never taking the focus.
    void ShowAsLabel(COLORREF textColour);

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD style) override;
    void OnAttached() override;
    bool ErasesBackground() const override { return false; }
    void OnSetFocus(CWnd* old) override;
    void OnKillFocus(CWnd* next) override;
};
