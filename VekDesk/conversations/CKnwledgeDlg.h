#pragma once
// The pop-up with the detail of one knowledge-base entry, over the knowledge
// page. For now it keeps what it is given and hides on its own timer; its
// look and its insert notice come later.
#include "CDialog.h"

class CKnwledgeDlg : public CDialog {
public:
    enum { IDD = 9017 };
    static constexpr UINT_PTR TIMER_AUTO_HIDE = 1;

    explicit CKnwledgeDlg(CWnd* owner);

    void SetTitle(const CString& title) { m_title = title; }
    void SetContent(const CString& content) { m_content = content; }
    void LayoutInfo() {}
    // Hides the pop-up and its notice.
    void HideAll() { ShowWindow(SW_HIDE); }

    const CString& GetTitle() const { return m_title; }
    const CString& GetContent() const { return m_content; }
    // 1 after the owner has shown the pop-up.
    int m_waiting = 0;

protected:
    void OnTimer(UINT_PTR id) override;

private:
    CString m_title;
    CString m_content;
};
