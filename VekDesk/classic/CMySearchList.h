#pragma once
// The rows of the quick-find pop-up: owner drawn, each a colleague's name
// and id after the picture of the colleague's state (offline or not).
#include "CBitmap.h"
#include "CFont.h"
#include "CListCtrl.h"
#include "StoreRecords.h"

class CMySearchList : public CListCtrl {
public:
    void SetRowHeight(int height);
    void LoadStateBitmaps(UINT notOffline, UINT offline);

protected:
    void OnAttached() override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;

private:
    void DrawStatePicture(CDC& dc, const CRect& row, const strUserInfo& colleague);

    int rowHeight_ = 0;
    CFont font_;
    CBitmap notOffline_;
    CBitmap offline_;
};
