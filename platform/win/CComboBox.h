#pragma once
#include "CWnd.h"

// A drop-down list, editable with CBS_DROPDOWN. CBN_SELCHANGE and
// CBN_EDITCHANGE reach the parent for what the user does, not for setters.
// With CBS_SORT, AddString keeps the list sorted.
class CComboBox : public CWnd {
public:
    int AddString(LPCTSTR text);
    int InsertString(int index, LPCTSTR text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetLBText(int index, CString& text) const;
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    int FindStringExact(int startAfter, LPCTSTR text) const;
    int SelectString(int startAfter, LPCTSTR text);
    void SetWindowText(LPCTSTR text) override;
    void GetWindowText(CString& text) const override;
    using CWnd::GetWindowText;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD style) override;
    void OnAttached() override;
    bool ErasesBackground() const override { return false; }

private:
    bool changingBySetter_ = false;
};
