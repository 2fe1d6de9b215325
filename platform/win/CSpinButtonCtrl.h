#pragma once
// An up-down control. A click on one half asks the control and then its
// parent with UDN_DELTAPOS (WM_NOTIFY with an NMUPDOWN; a non-zero answer
// refuses the step), then moves the position and tells the parent with
// WM_HSCROLL (UDS_HORZ) or WM_VSCROLL, SB_THUMBPOSITION and the position.
// With a buddy edit, each change of the edit's text calls OnBuddyTextChanged.
#include <QMetaObject>

#include "CScrollBar.h"
#include "CWnd.h"

constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_HORZ = 0x0040;

constexpr UINT UDM_SETRANGE = WM_USER + 101;
constexpr UINT UDM_GETRANGE = WM_USER + 102;
constexpr UINT UDM_SETPOS = WM_USER + 103;
constexpr UINT UDM_GETPOS = WM_USER + 104;
constexpr UINT UDM_SETBUDDY = WM_USER + 105;
constexpr UINT UDM_GETBUDDY = WM_USER + 106;
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
constexpr UINT UDM_SETPOS32 = WM_USER + 113;
constexpr UINT UDM_GETPOS32 = WM_USER + 114;

constexpr UINT UDN_FIRST = static_cast<UINT>(-721);
constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;

struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

class CSpinButtonCtrl : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    ~CSpinButtonCtrl() override;

    void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    void GetRange32(int& lower, int& upper);
    int SetPos32(int position) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, position)); }
    int GetPos32() { return static_cast<int>(SendMessage(UDM_GETPOS32)); }
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD style) override;
    bool ErasesBackground() const override { return false; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The buddy's text changed (typed or set).
    virtual void OnBuddyTextChanged() {}

private:
    // -1 for the lower or left half, +1 for the other.
    int DeltaAt(CPoint point) const;
    void Step(int delta);
    LRESULT AttachBuddy(HWND buddy);
    void DetachBuddy();

    int lower_ = 0;
    int upper_ = 100;
    int pos_ = 0;
    HWND buddy_ = nullptr;
    QMetaObject::Connection buddyWatch_;
};
