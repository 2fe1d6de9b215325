#include "ListsTestDialog.h"

namespace {

const bool registered = DialogTemplates::Register(DialogTemplate{
    ListsTestDialog::IDD, 540, 230, WS_POPUP, 0, L"lists",
    {
        {ListsTestDialog::IDC_TREE, L"SysTreeView32", {10, 10, 210, 210}, TVS_CHECKBOXES | WS_TABSTOP, L""},
        {ListsTestDialog::IDC_LIST, L"SysListView32", {220, 10, 520, 210}, LVS_REPORT | LVS_SINGLESEL, L""},
    }});

}  // namespace

void ListsTestDialog::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_TREE, tree);
    DDX_Control(dx, IDC_LIST, list);
}

ListsTestDialog::Notice ListsTestDialog::TreeNotice(const NMHDR& header) {
    Notice notice{static_cast<int>(header.idFrom), header.code};
    CPoint cursor;
    ::GetCursorPos(&cursor);
    tree.ScreenToClient(&cursor);
    notice.itemUnderCursor = tree.HitTest(cursor);
    notice.checkedThen = tree.GetCheck(notice.itemUnderCursor);
    if (header.code == TVN_SELCHANGED) notice.itemUnderCursor = reinterpret_cast<const NMTREEVIEW&>(header).itemNew.hItem;
    return notice;
}

BOOL ListsTestDialog::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
    *result = 0;
    if (header.code == NM_CUSTOMDRAW) return TRUE;  // painting, not what the user did
    if (header.hwndFrom == tree.m_hWnd) notices.push_back(TreeNotice(header));
    if (header.hwndFrom == list.m_hWnd && header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        notices.push_back({static_cast<int>(header.idFrom), header.code, nullptr, FALSE, change.iItem, change.uNewState});
    } else if (header.hwndFrom == list.m_hWnd) {
        const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
        notices.push_back({static_cast<int>(header.idFrom), header.code, nullptr, FALSE, activate.iItem, 0, activate.iSubItem});
    }
    return TRUE;
}

BOOL ListsTestDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    commands.push_back(LOWORD(wParam));
    return CDialog::OnCommand(wParam, lParam);
}
