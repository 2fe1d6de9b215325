#pragma once
// A small skinned dialog that shows the window layer at work: a bitmap
// background, a caption band to drag it by, a static with Chinese text, an
// edit and a button.
#include "CBitmap.h"
#include "CDialog.h"
#include "CFont.h"

class DemoDialog : public CDialog {
public:
    static constexpr UINT IDD = 100;
    static constexpr int IDC_GREETING = 1001;
    static constexpr int IDC_NAME = 1002;

    explicit DemoDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    int commands = 0;
    int lastCommandId = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    LRESULT OnNcHitTest(CPoint point) override;

private:
    CBitmap background_;
    CFont font_;
};
