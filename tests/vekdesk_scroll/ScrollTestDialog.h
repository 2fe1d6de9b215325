#pragma once
// A dialog with a report list and a stand-alone skinned bar, recording the
// scroll requests and the list notices that reach it, and the skin picture
// of the bars (Skin\Resource\9103.bmp, 120 x 45).
#include <vector>

#include "CBitmap.h"
#include "CDialog.h"
#include "CListCtrl.h"
#include "common/CBitmapScrollBar.h"

// A list that notes where it stood when it was destroyed.
class PlacedList : public CListCtrl {
public:
    CWnd* parentAtDestroy = nullptr;
    CRect placeAtDestroy;

protected:
    void OnDestroy() override;
};

class ScrollTestDialog : public CDialog {
public:
    static constexpr UINT IDD = 9913;
    static constexpr int IDC_LIST = 9202;
    static constexpr int IDC_BAR = 400;

    struct Request {
        UINT message;
        WORD code;
        WORD position;
        HWND from;
    };

    ScrollTestDialog() : CDialog(IDD) {}
    // Creates the dialog with the skin loaded and the list filled with `rows` rows.
    bool Open(int rows);
    void AddRows(int count);

    CBitmap skin;
    PlacedList list;  // 300 x 200 at (10, 10)
    CBitmapScrollBar bar;
    std::vector<Request> requests;
    std::vector<UINT> listNotices;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
