// The login window's part in updates: the version check that starts the
// updater, and the update procedure the host may run.
#include <filesystem>
#include <string>
#include <system_error>

#include "CLoginDlg.h"
#include "CUtility.h"
#include "Process.h"
#include "SystemMessageBox.h"
#include "VersionCheck.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* UPDATER = "VekUpdate.exe";
constexpr const char* COMPANION = "VekFile.exe";
constexpr const char* UPDATE_FOLDER = "Update";
constexpr const char* COMPANION_IN_UPDATE_FOLDER = "Update\\VekFile.exe";

fs::path ProgramFolder() { return CUtility::Instance()->GetFullPath(); }

// Any argument makes the updater silent; it says who started it.
void StartUpdater(const char* startedBy) {
    sys::Process::Start(ProgramFolder() / UPDATER, {startedBy}, ProgramFolder());
}

}  // namespace

UINT CLoginDlg::CheckVersionThread(LPVOID) {
    CUtility* utility = CUtility::Instance();
    if (!utility->CheckVersion(VersionCheck::Stopping) || VersionCheck::Stopping() || utility->IsProcess(UPDATER))
        return 0;
    StartUpdater("VekClient");
    return 0;
}

void CLoginDlg::UpdateFile() {
    CUtility* utility = CUtility::Instance();
    if (!utility->CheckVersion()) return;
    if (!utility->IsUpdateFolder()) return ExecuteUpdateExe();
    if (utility->IsEqualFileSize(COMPANION_IN_UPDATE_FOLDER, COMPANION)) return ExecuteExe();
    utility->DeleFolderFile(UPDATE_FOLDER);
    ExecuteUpdateExe();
}

int CLoginDlg::IsUpdateFolder() { return CUtility::Instance()->IsUpdateFolder() ? 1 : 0; }

// VekFile is not part of this system: where no copy of it is there, the box
// says that it did not start.
void CLoginDlg::ExecuteExe() {
    CUtility* utility = CUtility::Instance();
    if (utility->IsFileExists(COMPANION_IN_UPDATE_FOLDER))
        utility->IsMoveFile(COMPANION_IN_UPDATE_FOLDER, ProgramFolder().parent_path().c_str());
    const bool started = sys::Process::Start(ProgramFolder() / COMPANION, {}, ProgramFolder()) > 0;
    AfxMessageBox(started ? L"VekFile.exe启动成功" : L"VekFile.exe启动失败", MB_OK);
}

void CLoginDlg::ExecuteUpdateExe() {
    std::error_code error;
    fs::create_directory(ProgramFolder() / UPDATE_FOLDER, error);
    StartUpdater("Vek");
}
