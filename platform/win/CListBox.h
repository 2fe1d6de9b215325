#pragma once
#include "CWnd.h"

// A list of text entries, each with a number of its own. LBN_SELCHANGE and
// LBN_DBLCLK reach the parent for what the user does, not for SetCurSel.
class CListBox : public CWnd {
public:
    // At the end, or in order with LBS_SORT.
    int AddString(LPCTSTR text);
    int InsertString(int index, LPCTSTR text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetText(int index, CString& text) const;
    int GetTextLen(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    int FindStringExact(int startAfter, LPCTSTR text) const;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD style) override;
    void OnAttached() override;
    bool ErasesBackground() const override { return false; }

private:
    bool changingBySetter_ = false;
};
