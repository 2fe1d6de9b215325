#include "AreaOwner.h"

#include <cstdlib>
#include <filesystem>

#include "DialogTemplate.h"
#include "main/VekDeskMessages.h"
#include "TestProgramFolder.h"

namespace {
const bool registered = DialogTemplates::Register(DialogTemplate{AreaOwner::IDD, 1260, 840, WS_POPUP, 0, L"", {}});
}  // namespace

bool AreaOwner::Open(PaneJournal& journal) {
    const auto skin = std::filesystem::path(std::getenv("VEK_SOURCE_DIR")) / "Skin";
    std::filesystem::copy(skin, TestProgramFolder::Path() / "Skin", std::filesystem::copy_options::recursive);
    if (!Create(IDD)) return false;
    ShowWindow(SW_SHOW);
    area = std::make_unique<CIntegratedDlg>(this);
    area->SetPaneMaker(TestChatPane::MakerFor(journal));
    area->m_rcPlacement = CRect(5, 62, kAreaWidth, kAreaHeight);
    if (!area->Create(CIntegratedDlg::IDD, this)) return false;
    area->MoveWindow(5, 62, kAreaWidth, kAreaHeight);
    area->ShowWindow(SW_SHOW);
    return true;
}

LRESULT AreaOwner::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SHOW_TAB) tabsShown.push_back(wParam);
    return CDialog::WindowProc(message, wParam, lParam);
}
