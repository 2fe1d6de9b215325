/*
 * Builds the test dialog from a registered in-memory template that holds one report list at
 * (10,10)-(310,210). It loads the bar skin from the source tree and fills the list with rows. It
 * also records the scroll messages and list notices that reach the dialog.
 */
#include "ScrollTestDialog.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DialogTemplate.h"

namespace {
// Registration runs during static initialisation, so the template exists before any test calls
// Create(IDD).
const bool registered = DialogTemplates::Register(DialogTemplate{
    ScrollTestDialog::IDD, 400, 260, WS_POPUP, 0, L"scroll",
    {{ScrollTestDialog::IDC_LIST, L"SysListView32", {10, 10, 310, 210}, WS_VISIBLE | LVS_REPORT, L""}}});
}  // namespace

void PlacedList::OnDestroy() {
    // Parent and place are recorded before the base handler runs, while the window still exists.
    parentAtDestroy = GetParent();
    GetWindowRect(&placeAtDestroy);
    if (parentAtDestroy) parentAtDestroy->ScreenToClient(&placeAtDestroy);
    CListCtrl::OnDestroy();
}

bool ScrollTestDialog::Open(int rows) {
    // The skin is read from under the directory named by VEK_SOURCE_DIR.
    const auto file = std::filesystem::path(std::getenv("VEK_SOURCE_DIR")) / "Skin" / "Resource" / "9103.bmp";
    if (!skin.LoadFromFile(file.wstring().c_str())) return false;
    if (!Create(IDD)) return false;
    list.InsertColumn(0, L"公告内容", LVCFMT_LEFT, 250);
    AddRows(rows);
    ShowWindow(SW_SHOW);
    return true;
}

void ScrollTestDialog::AddRows(int count) {
    // Each row's text is its index at insertion time, continuing after any rows already there.
    for (int i = 0; i < count; ++i) list.InsertItem(list.GetItemCount(), std::to_wstring(list.GetItemCount()).c_str());
}

void ScrollTestDialog::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_LIST, list); }

LRESULT ScrollTestDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_VSCROLL || message == WM_HSCROLL)
        requests.push_back({message, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
    // Only WM_NOTIFY from control id IDC_LIST is recorded, and only its notification code is kept.
    if (message == WM_NOTIFY && lParam) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == IDC_LIST) listNotices.push_back(header->code);
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
