#include "classic/CSearchList.h"

#include <algorithm>

#include "CBrush.h"
#include "CPaintDC.h"
#include "DialogTemplate.h"
#include "main/VekDeskMessages.h"

namespace {

constexpr int kSearchRowHeight = 26;
constexpr int kPopupRowHeight = 28;
constexpr int kSearchColumnWidth = 271;
constexpr UINT kNotOfflineBitmap = 9043;
constexpr UINT kOfflineBitmap = 9042;
constexpr int kListInset = 3;
constexpr COLORREF kGround = 0xFCFCFC;
constexpr COLORREF kOuterTopLeft = 0x8C8C8C;
constexpr COLORREF kOuterBottomRight = 0x8C8C74;
constexpr COLORREF kInner = 0xC4C4C4;

const bool registeredCSearchList = DialogTemplates::Register(DialogTemplate{
    CSearchList::IDD, 275, 28, WS_POPUP | WS_SYSMENU, 0, L"",
    {{CSearchList::IDC_LIST, L"SysListView32", {}, WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_NOSCROLL, L""}}});

}  // namespace

void CSearchList::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, list_);
}

BOOL CSearchList::OnInitDialog() {
    CDialog::OnInitDialog();
    list_.SetRowHeight(kSearchRowHeight);
    list_.LoadStateBitmaps(kNotOfflineBitmap, kOfflineBitmap);
    list_.InsertColumn(0, L"", LVCFMT_LEFT, kSearchColumnWidth);
    PlaceList();
    return TRUE;
}

int CSearchList::HeightFor(int rows) {
    return std::max(rows * kPopupRowHeight, rows * kSearchRowHeight + 2 * kListInset);
}

void CSearchList::AddItem(strUserInfo* colleague) {
    if (!colleague) {
        list_.InsertItem(0, NO_MATCH);
        list_.SetItemData(0, 0);
        return;
    }
    CString text;
    text.Format(L"%s (%d)", colleague->name.c_str(), colleague->userId);
    list_.InsertItem(0, text);
    list_.SetItemData(0, reinterpret_cast<DWORD_PTR>(colleague));
}

void CSearchList::Clear() { list_.DeleteAllItems(); }

BOOL CSearchList::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
    if (header.idFrom != IDC_LIST || header.code != NM_DBLCLK) return CDialog::OnNotify(wParam, lParam, result);
    const int row = reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
    const DWORD_PTR colleague = row < 0 ? 0 : list_.GetItemData(row);
    if (colleague && GetOwner()) GetOwner()->SendMessage(WM_PEER_MESSAGE, colleague, 0);
    *result = 1;
    return TRUE;
}

// Enter and Escape leave the pop-up as it is.
BOOL CSearchList::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CSearchList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            CRect client;
            GetClientRect(&client);
            CDC::FromHandle(reinterpret_cast<HDC>(wParam))->FillSolidRect(&client, kGround);
            return 1;
        }
        case WM_SIZE: {
            const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
            PlaceList();
            return result;
        }
        case WM_SHOWWINDOW:
        case WM_LBUTTONDOWN: return 0;
        default: return CDialog::WindowProc(message, wParam, lParam);
    }
}

void CSearchList::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const CRect outer(1, 1, client.Width() - 1, client.Height() - 1);
    dc.Draw3dRect(&outer, kOuterTopLeft, kOuterBottomRight);
    const CRect inner(2, 2, client.Width() - 3, client.Height() - 3);
    dc.Draw3dRect(&inner, kInner, kInner);
}

void CSearchList::PlaceList() {
    if (!list_.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(kListInset, kListInset);
    list_.MoveWindow(&client);
}
