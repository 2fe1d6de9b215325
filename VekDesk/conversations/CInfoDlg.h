#pragma once
// The inside of the knowledge pop-up (template 9104): the entry's title and
// plain content in a read-only text, a button that puts the content into the
// current chat window's input box, and a close button. Its key colour shows
// the knowledge pop-up's picture through.
#include "CDefaultButton.h"
#include "CDialog.h"
#include "CMyRichEditCtrl.h"

class CInfoDlg : public CDialog {
public:
    enum { IDD = 9104 };
    static constexpr int IDC_CLOSE = 9072;
    static constexpr int IDC_TEXT = 9073;
    static constexpr int IDC_INSERT = 9084;
    static constexpr COLORREF KEY_COLOUR = 0xFF00FF;

    explicit CInfoDlg(CWnd* parent);

    void SetTitle(const CString& title);
    // The content as HTML; its plain text is kept and shown.
    void SetContent(const CString& html);
    const CString& GetContent() const { return m_content; }

    // Receives WM_INSERT_PHRASE with the content.
    CWnd* m_pHost = nullptr;
    CDefaultButton m_btnInsert;
    CString m_content;
    CMyRichEditCtrl m_editText;
    CDefaultButton m_btnClose;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    void PlaceControls(int width);
    // Hides this and the knowledge pop-up.
    void HidePopup();

    CWnd* popup_;
};
