#pragma once
// A dialog: a window built from its template, modal (DoModal runs a nested
// event loop until EndDialog) or modeless (Create).
#include <memory>
#include <vector>

#include "CDataExchange.h"
#include "CWnd.h"
#include "DialogTemplate.h"

class QEventLoop;

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    // The event loop of DoModal for a dialog already made with Create, shown
    // or not; EndDialog ends it. The result EndDialog gave.
    INT_PTR RunModalLoop();
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* dx);
    void SetDefID(UINT id) { defaultId_ = id; }
    UINT GetDefID() const { return defaultId_; }
    bool IsModal() const { return loop_ != nullptr || modalRunning_; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    // Enter, Escape and Tab as a dialog takes them.
    BOOL IsDialogMessage(MSG* msg);

private:
    BOOL CreateFromTemplate(const DialogTemplate& dialogTemplate, CWnd* parent);
    void PlaceInitially(const DialogTemplate& dialogTemplate, CWnd* parent);

    std::vector<std::unique_ptr<CWnd>> templateControls_;
    QEventLoop* loop_ = nullptr;
    bool modalRunning_ = false;
    bool ended_ = false;
    int result_ = IDCANCEL;
    UINT defaultId_ = IDOK;
};
