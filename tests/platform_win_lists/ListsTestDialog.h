#pragma once
// A dialog with a tree (check boxes) and a report list that records the
// notifications its controls send, each with the tree item or list row
// under the cursor at that moment.
#include <vector>

#include "CDialog.h"
#include "CListCtrl.h"
#include "CTreeCtrl.h"

class ListsTestDialog : public CDialog {
public:
    static constexpr UINT IDD = 9911;
    static constexpr int IDC_TREE = 300, IDC_LIST = 301;

    struct Notice {
        int id = 0;
        UINT code = 0;
        HTREEITEM itemUnderCursor = nullptr;  // the tree's, by HitTest
        BOOL checkedThen = FALSE;             // the tree item's check state when told
        int row = -1;                         // the list's, from the notification
        UINT newState = 0;
        int column = -1;  // the list's, from a click
    };

    ListsTestDialog() : CDialog(IDD) {}
    CTreeCtrl tree;  // 200 x 200 at (10, 10), TVS_CHECKBOXES
    CListCtrl list;  // 300 x 200 at (220, 10)
    std::vector<Notice> notices;
    std::vector<UINT> commands;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    Notice TreeNotice(const NMHDR& header);
};
