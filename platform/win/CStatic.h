#pragma once
#include "CWnd.h"

// A static text or picture. Clicks pass through to the parent unless the
// control was made with SS_NOTIFY.
class CStatic : public CWnd {
public:
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const { return bitmap_; }
    void SetWindowText(LPCTSTR text) override;
    void GetWindowText(CString& text) const override;
    using CWnd::GetWindowText;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD style) override;
    void OnAttached() override;
    bool ErasesBackground() const override { return false; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HBITMAP bitmap_ = nullptr;
};
