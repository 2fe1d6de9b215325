#pragma once
// A dialog holding one of each skinned control on a plain green ground, and
// recording the commands its controls send.
#include <utility>
#include <vector>

#include "CDefaultButton.h"
#include "CDialog.h"
#include "CMyComboBox.h"
#include "CMyEdit.h"
#include "CTransparentStatic.h"

class SkinTestDialog : public CDialog {
public:
    static constexpr UINT IDD = 9901;
    static constexpr int IDC_PUSH = 100, IDC_CHECK = 101, IDC_LABEL = 102, IDC_COMBO = 103, IDC_EDIT = 104;
    static constexpr COLORREF GROUND = RGB(0, 128, 0);

    SkinTestDialog() : CDialog(IDD) {}
    CDefaultButton push;  // 72 x 26 at (10, 10)
    CDefaultButton check;  // 13 x 13 at (10, 50)
    CTransparentStatic label;  // 100 x 20 at (100, 10)
    CMyComboBox combo;  // 126 x 19 at (100, 40)
    CMyEdit edit;  // 140 x 19 at (100, 70)
    std::vector<std::pair<int, int>> commands;  // id, notification code

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
};
