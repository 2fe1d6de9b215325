/*
 * Offers a large file that the local server stalls on, then opens the updater and clicks its
 * update button. The picture is saved once the progress bar shows with a percentage. Stopping the
 * server then lets the worker end before the window is destroyed.
 */
#include "UpdaterShot.h"

#include <string>

#include "CUpdateDlg.h"
#include "EventWait.h"
#include "ShotCamera.h"
#include "VekServerProcess.h"
#include "WinApi.h"

namespace {

const char* const kFile = "VekDesk.so";
// 3 × 1024 × 1024 = 3,145,728 bytes.
constexpr std::size_t kFileBytes = 3 * 1024 * 1024;
constexpr int kWorkerEndMs = 30000;

bool Downloading(CUpdateDlg& updater) {
    CString percent;
    updater.GetDlgItem(CUpdateDlg::IDC_PERCENT)->GetWindowText(percent);
    return updater.GetDlgItem(CUpdateDlg::IDC_PROGRESS)->IsWindowVisible() && !percent.IsEmpty();
}

}  // namespace

void UpdaterShot::Take() {
    if (!OfferNewVersion()) {
        camera_.Fail("updater", "the update site took no new version");
        return;
    }
    // The updater leaves through ExitProcess when its run ends; the tour goes on.
    SetExitProcessOverride([](UINT) {});
    CUpdateDlg updater;
    if (updater.Create(CUpdateDlg::IDD)) {
        updater.ShowWindow(SW_SHOW);
        CWnd* update = updater.GetDlgItem(CUpdateDlg::IDC_UPDATE);
        updater.SendMessage(WM_COMMAND, MAKEWPARAM(CUpdateDlg::IDC_UPDATE, BN_CLICKED),
                            reinterpret_cast<LPARAM>(update->m_hWnd));
        EventWait::Until([&] { return Downloading(updater); });
        camera_.Save(&updater, "updater");
        server_.Stop();
        // This allows up to 30 seconds for the worker to end once the server is gone, before the
        // window is destroyed.
        EventWait::Until([&] { return !updater.IsWorking(); }, kWorkerEndMs);
        updater.DestroyWindow();
    }
    // Restores the default exit whether or not the updater window was created.
    SetExitProcessOverride(nullptr);
}

bool UpdaterShot::OfferNewVersion() {
    return server_.PutFile(kFile, std::string(kFileBytes, '\x5a')) && server_.ServeFile(kFile, "stall") &&
           server_.SetDescription("#2.0.1.600#" + server_.FileUrl(kFile) + "^#@VekClient");
}
