#pragma once
// The quick-find pop-up of the classic main window (template 9093): a framed
// list of the colleagues that match, or one row "无好友搜索结果". A double
// click on a colleague hands the record to the owner (WM_PEER_MESSAGE).
#include "CDialog.h"
#include "classic/CMySearchList.h"
#include "StoreRecords.h"

class CSearchList : public CDialog {
public:
    enum { IDD = 9093 };
    static constexpr int IDC_LIST = 9174;
    static constexpr const wchar_t* NO_MATCH = L"无好友搜索结果";

    // 28 pixels a row, and never less than its rows and frame need: one or two rows
    // would otherwise sit in a list too low for them, behind a scroll bar.
    static int HeightFor(int rows);

    CSearchList() : CDialog(IDD, nullptr) {}

    // At the top: the colleague's row, or the no-match row for null.
    void AddItem(strUserInfo* colleague);
    void Clear();
    const CMySearchList& List() const { return list_; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

private:
    void PlaceList();

    CMySearchList list_;
};
