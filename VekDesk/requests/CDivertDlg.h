#pragma once
// "对话转接": the operator picks the colleague a conversation is handed over to
// from the online operators under the company's groups. OK posts the choice
// to the owner and the dialog goes; it deletes itself.
#include <set>

#include "CDefaultButton.h"
#include "CDialog.h"
#include "CMyEdit.h"
#include "CPaint.h"
#include "CTransparentStatic.h"
#include "CTreeCtrlBT.h"
#include "StoreRecords.h"

// Posted to the owner: wParam the chosen colleague's user id, lParam the tag
// the owner gave the dialog (0 unless it gave one).
constexpr UINT WM_DIVERT_TARGET = 0x4CA;

class CDivertDlg : public CDialog {
public:
    enum { IDD = 9062 };
    enum Control : int {
        IDC_MINIMIZE = 9144,
        IDC_MAXIMIZE = 9145,
        IDC_CLOSE = 9018,
        IDC_OK = 9102,
        IDC_CANCEL = 9090,
        IDC_TREE = 9044,
        IDC_TARGET = 9148,
        IDC_NOTE = 9167,
        IDC_TARGET_LABEL = 9165,
        IDC_NOTE_LABEL = 9166,
    };
    enum Bitmap : UINT { BITMAP_CLOSED_GROUP = 9038, BITMAP_OPEN_GROUP = 9041, BITMAP_OPERATOR = 9043 };
    static constexpr UINT_PTR TIMER_CLOSE = 1;
    static constexpr int WIDTH = 444;
    static constexpr int HEIGHT = 389;

    // An owner with several hand-overs open tells them apart by the tag.
    explicit CDivertDlg(CWnd* owner, LPARAM tag = 0);

    CTreeCtrlBT& GetTree() { return tree_; }
    const strUserInfo* GetChosen() const { return chosen_; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void PostNcDestroy() override { delete this; }

private:
    void LayOut();
    void FillTree();
    void FillWithoutGroups();
    // The group, its online operators and its sub-groups; a group met before
    // (a loop in the server's list) is not entered again.
    void InsertGroup(HTREEITEM parent, const strCompanyGroupInfo& group, std::set<int>& entered);
    void OnTreeDoubleClick(CPoint point);
    void OnTreeClick();
    void Choose(HTREEITEM item);
    void OnOk();

    CPaint painter_;
    CMyEdit target_;
    CMyEdit note_;
    CTreeCtrlBT tree_;
    CDefaultButton minimize_;
    CDefaultButton maximize_;
    CDefaultButton close_;
    CDefaultButton ok_;
    CDefaultButton cancel_;
    CTransparentStatic targetLabel_;
    CTransparentStatic noteLabel_;
    strUserInfo* chosen_ = nullptr;
    // By handle: the owner may be gone by the time the operator confirms.
    HWND owner_ = nullptr;
    LPARAM tag_ = 0;
};
