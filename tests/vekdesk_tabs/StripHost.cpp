/*
 * Hosts a tab strip for tests. At static initialization it registers a 640 x 360 popup template.
 * Open copies the Skin folder from the VEK_SOURCE_DIR source tree into the test's program folder,
 * creates and shows the dialog, then adds a bottom-aligned strip with 100 x 27 items and the
 * skin's tab pictures. WindowProc keeps each WM_TAB_CHANGED and WM_TAB_CLOSED, together with the
 * peer pointer passed in lParam, and Count tallies them by message.
 */
#include "StripHost.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "DialogTemplate.h"
#include "main/VekDeskMessages.h"
#include "TestProgramFolder.h"

namespace {
const bool registered = DialogTemplates::Register(DialogTemplate{StripHost::IDD, 640, 360, WS_POPUP, 0, L"", {}});
}  // namespace

bool StripHost::Open() {
    const auto skin = std::filesystem::path(std::getenv("VEK_SOURCE_DIR")) / "Skin";
    std::filesystem::copy(skin, TestProgramFolder::Path() / "Skin", std::filesystem::copy_options::recursive);
    if (!Create(IDD)) return false;
    ShowWindow(SW_SHOW);
    if (!strip.Create(WS_CHILD | WS_VISIBLE | TCS_BOTTOM, CRect(0, 0, 600, 300), this, 9242)) return false;
    strip.SetItemSize(CSize(100, 27));
    strip.SetTabImages(L"Skin\\Default\\button.bmp", L"Skin\\Default\\tabbar_background.bmp",
                       L"Skin\\Default\\buttonIco.bmp", L"Skin\\Default\\buttonClose.png");
    return true;
}

int StripHost::Count(UINT message) const {
    return static_cast<int>(std::count_if(told.begin(), told.end(), [message](const Told& t) { return t.message == message; }));
}

LRESULT StripHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // These messages return 0 here and never reach CDialog.
    if (message == WM_TAB_CHANGED || message == WM_TAB_CLOSED) {
        told.push_back({message, reinterpret_cast<const strPeerInfo*>(lParam)});
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
