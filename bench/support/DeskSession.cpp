#include "DeskSession.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchApplication.h"
#include "CInfoMgr.h"
#include "CMsgProc.h"
#include "ComRuntime.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "CUtility.h"
#include "main/VekDeskDlg.h"
#include "MsgCodes.h"
#include "ProgramFolder.h"

namespace {

constexpr int kOperator = 1001;
const char* const kPassword = "1234";

std::string StoredPassword() {
    std::string stored = kPassword;
    CUtility::Instance()->EncryptString(stored.data());
    return stored;
}

}  // namespace

DeskSession::DeskSession(int moreColleagues) : operator_(kOperator, kPassword) {
    if (!server_.Start({"--no-demo", "--colleagues", QString::number(moreColleagues)}) ||
        !InstallClientFiles(server_.HttpPort())) {
        return;
    }
    CInfoMgr::Instance()->SetLogonInfo(kOperator, StoredPassword().c_str(), false);
    host_.CreateEx(0, nullptr, L"host", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0);
    if (!operator_.LogOn(server_.TcpPort())) return;
    // The groups follow the reply at once; the host finds both waiting.
    for (const std::string& frame : operator_.UpTo(MSG_USER_GROUP)) {
        Link().QueueReceived(frame.data(), static_cast<int>(frame.size()));
    }
    ready_ = true;
}

DeskSession::~DeskSession() {
    if (CWnd* open = windowHandle_ ? CWnd::FromHandlePermanent(windowHandle_) : nullptr) open->DestroyWindow();
    // The browser panes' pages go before the engine's profile.
    BenchApplication::RunPendingEvents();
    CMsgProc::Release();
    CUserDatabase::Release();
    CInfoMgr::Release();
    if (host_.GetSafeHwnd()) host_.DestroyWindow();
}

VekDeskDlg& DeskSession::OpenWindow() {
    // Without the bridge the window says so in a box; nobody is there to answer it.
    if (FAILED(RegisterServerModule(L"libvekcommon.so"))) CMsgDlg::AnswerNext(IDOK);
    window_ = new VekDeskDlg(nullptr, &Link());
    window_->SetMainpWnd(&host_);
    window_->Create(VekDeskDlg::IDD);
    window_->ShowWindow(SW_SHOW);
    windowHandle_ = window_->GetSafeHwnd();
    return *window_;
}

void DeskSession::Pump() { CMsgProc::Instance()->LoopReceiver(); }

// Links to the run-time folders beside the program, and the client ini with
// its pages on the local server's HTTP port instead of the one it names.
bool DeskSession::InstallClientFiles(std::uint16_t httpPort) {
    namespace fs = std::filesystem;
    const fs::path installed = sys::ProgramFolder::ExecutableFolder();
    const fs::path folder = sys::ProgramFolder::Root();
    std::error_code failed;
    // A session after another in the same program finds them there.
    for (const char* name : {"Skin", "Language", "Face", "vocality"}) {
        if (!failed && !fs::exists(folder / name)) fs::create_directory_symlink(installed / name, folder / name, failed);
    }
    std::stringstream text;
    text << std::ifstream(installed / "VekClient.ini").rdbuf();
    std::string settings = text.str();
    const std::string named = "127.0.0.1:18080", local = "127.0.0.1:" + std::to_string(httpPort);
    for (auto at = settings.find(named); at != std::string::npos; at = settings.find(named, at + local.size())) {
        settings.replace(at, named.size(), local);
    }
    std::ofstream(folder / "VekClient.ini") << settings;
    return !failed && !settings.empty();
}
