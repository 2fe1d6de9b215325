#pragma once
// The main window as far as the conversation area talks to it: it owns the
// area (1240 x 760, placed at 5, 62), sends frames through the pump and
// records the tab it is asked to show.
#include <memory>
#include <vector>

#include "CDialog.h"
#include "CMsg.h"
#include "conversations/CIntegratedDlg.h"
#include "TestChatPane.h"

class AreaOwner : public CDialog, public CMsg {
public:
    enum { IDD = 60200 };
    static constexpr int kAreaWidth = 1240;
    static constexpr int kAreaHeight = 760;

    AreaOwner() : CDialog(IDD, nullptr) {}
    // Copies the skin, creates this window and the area with test panes.
    bool Open(PaneJournal& journal);
    CIntegratedDlg& Container() { return *area; }

    std::unique_ptr<CIntegratedDlg> area;
    std::vector<WPARAM> tabsShown;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
