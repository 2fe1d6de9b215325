/*
 * Declares the button window. Its check state, click and text act on the Qt button, and ButtonKind
 * reads the BS_ type from the style bits that OnClicked and CreateWidget branch on.
 */
#pragma once
#include "CWnd.h"

// A push button, check box or radio button, by its BS_ style.
class CButton : public CWnd {
public:
    int GetCheck() const;
    void SetCheck(int check);
    void Click();
    void SetWindowText(LPCTSTR text) override;
    void GetWindowText(CString& text) const override;
    using CWnd::GetWindowText;
    DWORD ButtonKind() const { return GetStyle() & BS_TYPEMASK; }

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD style) override;
    void OnAttached() override;
    bool ErasesBackground() const override { return false; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnClicked();
    void UncheckGroupSiblings();
};
