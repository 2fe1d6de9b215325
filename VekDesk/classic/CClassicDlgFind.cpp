// CClassicDlg: quick find, the colleagues whose name, pinyin key or user id
// hold what the operator typed, in the pop-up above the edit.
#include <algorithm>
#include <cwctype>
#include <set>
#include <string>

#include "CInfoMgr.h"
#include "classic/CClassicDlg.h"
#include "classic/CSearchList.h"
#include "CUtility.h"
#include "main/VekDeskMessages.h"
#include "WinApi.h"

namespace {

constexpr int kFindRowHeight = 28;
constexpr int kPopupWidth = 275;
constexpr int kLeftOverhang = 3;
constexpr int kGapAboveEdit = 4;
constexpr int kNoMatchGap = 3;

std::wstring LowerSpellKey(std::wstring_view text) {
    std::wstring key = CUtility::Instance()->ChineseToSpell1(text);
    std::transform(key.begin(), key.end(), key.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return key;
}

bool Finds(const strUserInfo& colleague, const std::wstring& key) {
    return LowerSpellKey(colleague.name).find(key) != std::wstring::npos ||
           std::to_wstring(colleague.userId).find(key) != std::wstring::npos;
}

}  // namespace

CString CClassicDlg::FindText() const {
    CString text;
    findEdit_.GetWindowText(text);
    return text;
}

// The matches in the store's order, each colleague once, as many as fit
// between the edit and the top of the work area; the last one goes in first,
// so the list shows them from the last.
void CClassicDlg::OnButFind() {
    const CString text = FindText();
    if (text.IsEmpty() || !searchList_) return;
    searchList_->Clear();
    const std::wstring key = LowerSpellKey(text.GetString());
    const int room = RowsThatFit();
    std::set<int> listed;
    int found = 0;
    for (strUserInfo* colleague = CInfoMgr::Instance()->GetUserList(); colleague && found < room;
         colleague = colleague->next) {
        if (key.empty() || !Finds(*colleague, key) || !listed.insert(colleague->userId).second) continue;
        searchList_->AddItem(colleague);
        ++found;
    }
    if (found == 0) searchList_->AddItem(nullptr);
    PlaceSearchList(found);
}

int CClassicDlg::RowsThatFit() const {
    RECT area{};
    GetWorkArea(&area);
    CRect edit;
    findEdit_.GetWindowRect(&edit);
    return std::max(1, (edit.top - kGapAboveEdit - static_cast<int>(area.top)) / kFindRowHeight);
}

void CClassicDlg::PlaceSearchList(int rows) {
    CRect edit;
    findEdit_.GetWindowRect(&edit);
    const int height = CSearchList::HeightFor(std::max(rows, 1));
    const int top = edit.top - height - (rows > 0 ? kGapAboveEdit : kNoMatchGap);
    searchList_->SetWindowPos(nullptr, edit.left - kLeftOverhang, top, kPopupWidth, height, SWP_SHOWWINDOW);
}

void CClassicDlg::OnEnChangeFindEdit() {
    CString text = FindText();
    text.Trim();
    if (text == FIND_PLACEHOLDER || !searchList_) return;
    searchList_->Clear();
    searchList_->ShowWindow(SW_HIDE);
    OnButFind();
    if (searchList_->IsWindowVisible()) findEdit_.SetFocus();
}

void CClassicDlg::OnEnSetfocusEditSearch() {
    if (FindText() == FIND_PLACEHOLDER) findEdit_.SetWindowText(L"");
}

void CClassicDlg::OnEnKillfocusEditSearch() {
    if (FindText().IsEmpty()) findEdit_.SetWindowText(FIND_PLACEHOLDER);
}

void CClassicDlg::CloseQuickFind() {
    if (!searchList_) return;
    findEdit_.SetWindowText(FIND_PLACEHOLDER);
    searchList_->ShowWindow(SW_HIDE);
}

void CClassicDlg::OnFoundColleague(strUserInfo* colleague) {
    if (colleague) OpenChat(colleague);
    CloseQuickFind();
}

bool CClassicDlg::IsFindEdit(HWND window) const { return window == findEdit_.m_hWnd; }

// Enter never reaches a default button; in the edit it finds. A press
// anywhere but the edit puts quick find away.
BOOL CClassicDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        if (IsFindEdit(msg->hwnd)) OnButFind();
        return TRUE;
    }
    const CWnd* head = GetDlgItem(IDC_HEAD);
    if (msg->message == WM_MOUSEMOVE && head && msg->hwnd == head->m_hWnd) {
        ::SetCursor(handCursor_);
        return TRUE;
    }
    if (msg->message == WM_LBUTTONDOWN && !IsFindEdit(msg->hwnd) && searchList_ && searchList_->IsWindowVisible()) {
        CloseQuickFind();
    }
    return CMainWindowDlg::PreTranslateMessage(msg);
}
