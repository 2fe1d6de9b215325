#pragma once
// A top-level tool window on the desktop: skinned frame with its caption and
// a close button, registered with the pump while it exists. The bus message
// that opens it raises an open one, which takes the message, so the main
// window makes no second. It closes through timer 1 and deletes itself once
// destroyed.
#include "CDefaultButton.h"
#include "CDialog.h"
#include "CMsg.h"
#include "CPaint.h"

class ToolWindow : public CDialog, public CMsg {
public:
    static constexpr int IDC_CLOSE = 9072;
    static constexpr UINT_PTR TIMER_CLOSE = 1;

    // Registers the template of a tool window: a pop-up of that size and
    // caption, centred, with its close button. True, for load time.
    static bool RegisterTemplate(UINT templateId, int width, int height, const wchar_t* caption);

    bool OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Creates the window on the desktop and shows it; false when it could
    // not be made (the caller then deletes it).
    bool CreateOnDesktop();

protected:
    // `closeId`: the title bar's close button.
    ToolWindow(UINT templateId, UINT openMessage, int closeId = IDC_CLOSE);
    ~ToolWindow() override;

    // The open message reached this window again.
    virtual void OnOpenAgain(WPARAM, LPARAM) {}
    // Draws over the frame and caption.
    virtual void PaintContent(CDC&) {}
    // Timer 1 destroys the window on its tick.
    void StartClosing();
    CPaint& Painter() { return paint_; }
    // Skins and places the minimise and maximise buttons left of the close
    // button; each stays enabled or not as its template made it.
    void PlaceTitleButtons(CDefaultButton& minimize, CDefaultButton& maximize);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    LRESULT OnNcHitTest(CPoint point) override;
    void PostNcDestroy() override;

private:
    UINT openMessage_;
    int closeId_;
    CPaint paint_;
    CDefaultButton closeButton_;
};
