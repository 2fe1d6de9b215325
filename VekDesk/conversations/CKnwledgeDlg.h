#pragma once
// The pop-up with the detail of one knowledge-base entry, floating over the
// knowledge page (template 9017): the picture "Skin\Default\BK_know.png"
// with its own transparency is its shape and background, and an info child
// inside it shows the entry. The conversation area makes it once, places
// and fills it for each entry, and asks it to hide; once asked, it hides
// itself when the mouse has left it.
#include "CBitmap.h"
#include "CDialog.h"

class CInfoDlg;

class CKnwledgeDlg : public CDialog {
public:
    enum { IDD = 9017 };
    static constexpr UINT_PTR TIMER_AUTO_HIDE = 1;

    explicit CKnwledgeDlg(CWnd* owner);
    ~CKnwledgeDlg() override;

    void SetTitle(const CString& title);
    void SetContent(const CString& content);
    // Puts the info child over the pop-up, inset 22 left, 10 top, 10 right
    // and 12 at the bottom, and shows it.
    void LayoutInfo();
    // The picture at `percent` opacity (outside 0..100: 100); false when the
    // window could not take it.
    BOOL UpdateLayered(int percent);
    // Hides the info child and the pop-up.
    void HideAll();

    const CString& GetContent() const { return m_content; }
    CInfoDlg* GetInfo() const { return m_pInfoDlg; }

    // 1 after the owner has shown the pop-up, 0 once a timer tick saw the
    // cursor inside it.
    int m_waiting = 0;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnMove(int x, int y) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    CRect InfoPlace() const;
    void OnAutoHideTick();

    CInfoDlg* m_pInfoDlg = nullptr;
    CString m_content;
    CWnd* m_pOwner;
    CBitmap m_picture;
};
