// The login window's version check and update procedure against the local
// server's update site. The updater here is a copy of the shell: started
// with an argument, it runs the script of that name in the program folder,
// which leaves a mark, so a test sees whether and how it was started.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "CData.h"
#include "CLoginDlg.h"
#include "CUtility.h"
#include "EventWait.h"
#include "GateTest.h"
#include "IniFile.h"
#include "Process.h"
#include "SystemMessageBox.h"
#include "TestProgramFolder.h"
#include "VekServerProcess.h"
#include "VersionCheck.h"
#include "WindowProbe.h"

namespace fs = std::filesystem;

namespace {

class CheckingLoginDlg : public CLoginDlg {
public:
    using CLoginDlg::CheckVersionThread;
};

class VersionCheckTest : public GateTest {
protected:
    void SetUp() override {
        GateTest::SetUp();
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(server.SetDescription("#2.0.1.600#@VekRun.exe"));
        WriteClientIni("2.0.1.531", server.DescriptionUrl());
        fs::copy_file("/bin/sh", Folder() / "VekUpdate");
        for (const char* startedBy : {"VekClient", "Vek"}) WriteScript(startedBy, std::string("echo > started-by-") + startedBy);
    }
    void TearDown() override {
        for (const pid_t updater : sys::Process::FindByPath(Folder() / "VekUpdate")) sys::Process::End(updater);
        GateTest::TearDown();
    }

    static fs::path Folder() { return TestProgramFolder::Path(); }
    static void WriteClientIni(const std::string& version, const std::string& address) {
        sys::IniFile ini(Folder() / "VekClient.ini");
        ini.WriteA("Info", "Ver", version);
        ini.WriteA("Web", "UpdateUrl", address);
    }
    static void WriteScript(const std::string& name, const std::string& body) {
        std::ofstream(Folder() / name) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(Folder() / name, fs::perms::owner_all);
    }
    static bool Started(const char* startedBy) {
        return EventWait::Until([&] { return fs::exists(Folder() / (std::string("started-by-") + startedBy)); });
    }
    static bool NothingStarted() {
        WindowProbe::ProcessEvents(300);  // a started updater would have left its mark by now
        return !fs::exists(Folder() / "started-by-VekClient") && !fs::exists(Folder() / "started-by-Vek");
    }

    VekServerProcess server;
};

TEST_F(VersionCheckTest, StartsTheUpdaterSilentlyWhenANewVersionIsDue) {
    EXPECT_EQ(CheckingLoginDlg::CheckVersionThread(nullptr), 0u);
    EXPECT_TRUE(Started("VekClient"));
}

TEST_F(VersionCheckTest, StartsNothingWithoutANewVersion) {
    const struct {
        const char* description;
        const char* installed;
        bool withAddress;
    } cases[] = {
        {"#2.0.1.600#@VekRun.exe", "2.0.1.600", true},
        {"#2.0.1.600#@VekRun.exe", "2.0.10.1", true},
        {"#2.0.1.600@VekRun.exe", "2.0.1.531", true},
        {"<html>2.0.1.600</html>@", "2.0.1.531", true},
        {"#2.0.1.600#@VekRun.exe", "2.0.1.531", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        ASSERT_TRUE(server.SetDescription(c.description));
        WriteClientIni(c.installed, c.withAddress ? server.DescriptionUrl() : "");
        CheckingLoginDlg::CheckVersionThread(nullptr);
        EXPECT_TRUE(NothingStarted());
    }
    WriteClientIni("2.0.1.531", server.FileUrl("nothing-there"));
    CheckingLoginDlg::CheckVersionThread(nullptr);
    EXPECT_TRUE(NothingStarted());
}

TEST_F(VersionCheckTest, StartsNothingWhileThisFoldersUpdaterRuns) {
    // Short sleeps with their output elsewhere: once TearDown ends the updater,
    // nothing of it is left holding the test's output open.
    const pid_t running = sys::Process::Start(
        Folder() / "VekUpdate", {"-c", "while :; do sleep 1 </dev/null >/dev/null 2>&1; done"}, Folder());
    ASSERT_GT(running, 0);
    ASSERT_TRUE(EventWait::Until([&] { return !sys::Process::FindByPath(Folder() / "VekUpdate.exe").empty(); }));
    CheckingLoginDlg::CheckVersionThread(nullptr);
    EXPECT_TRUE(NothingStarted());
}

// A check still waiting for a stalled server when the program ends is told
// to stop and waited for: it gives up within a second or so instead of
// waiting out the server, and starts nothing.
TEST_F(VersionCheckTest, AtExitACheckStillAskingTheServerStopsAndIsWaitedFor) {
    ASSERT_TRUE(server.PutFile("description", "#2.0.1.600#@VekRun.exe and more to come"));
    ASSERT_TRUE(server.ServeFile("description", "stall"));
    WriteClientIni("2.0.1.531", server.FileUrl("description"));
    CData link;
    CLoginDlg dialog;
    dialog.m_pData = &link;
    ASSERT_TRUE(dialog.Create(CLoginDlg::IDD));
    dialog.DestroyWindow();
    WindowProbe::ProcessEvents(300);  // the check is waiting for the rest of the answer

    std::atomic<bool> stopped = false;
    std::thread exiting([&] {
        VersionCheck::StopAll();
        stopped = true;
    });
    // The server holds a stalled answer for 20 s.
    EXPECT_TRUE(EventWait::Until([&] { return stopped.load(); }, 8000));
    exiting.join();
    EXPECT_TRUE(NothingStarted());
}

TEST_F(VersionCheckTest, TheUtilityIsMadeOnceWhenThreadsAskAtOnce) {
    CUtility::Release();
    std::vector<CUtility*> seen(8);
    std::vector<std::thread> threads;
    for (CUtility*& instance : seen) threads.emplace_back([&instance] { instance = CUtility::Instance(); });
    for (std::thread& thread : threads) thread.join();
    for (CUtility* instance : seen) EXPECT_EQ(instance, CUtility::Instance());
}

TEST_F(VersionCheckTest, TheLoginWindowChecksWhenItOpens) {
    CData link;
    CLoginDlg dialog;
    dialog.m_pData = &link;
    ASSERT_TRUE(dialog.Create(CLoginDlg::IDD));
    EXPECT_TRUE(Started("VekClient"));
    dialog.DestroyWindow();
}

TEST_F(VersionCheckTest, UpdateFileStartsTheUpdaterOrTheCompanion) {
    CLoginDlg dialog;

    // No new version: nothing, whatever the Update folder holds.
    WriteClientIni("2.0.1.600", server.DescriptionUrl());
    fs::create_directory(Folder() / "Update");
    dialog.UpdateFile();
    EXPECT_TRUE(NothingStarted());

    // A new version and no Update folder: the folder, then the updater.
    WriteClientIni("2.0.1.531", server.DescriptionUrl());
    fs::remove(Folder() / "Update");
    EXPECT_EQ(dialog.IsUpdateFolder(), 0);
    dialog.UpdateFile();
    EXPECT_TRUE(Started("Vek"));
    EXPECT_EQ(dialog.IsUpdateFolder(), 1);
    fs::remove(Folder() / "started-by-Vek");

    // A companion of another size in the Update folder: the folder is emptied
    // and the updater runs.
    std::ofstream(Folder() / "Update" / "VekFile.exe") << "new companion";
    std::ofstream(Folder() / "VekFile.exe") << "old";
    dialog.UpdateFile();
    EXPECT_TRUE(Started("Vek"));
    EXPECT_TRUE(fs::is_empty(Folder() / "Update"));
    fs::remove(Folder() / "started-by-Vek");

    // A companion of the same size: it moves up and is started; a companion
    // that is no program does not start, and the box says so.
    std::ofstream(Folder() / "Update" / "VekFile.exe") << "new";
    SystemMessageBox::AnswerNext(IDOK);
    dialog.UpdateFile();
    EXPECT_EQ(SystemMessageBox::LastText(), CString(L"VekFile.exe启动失败"));
    EXPECT_FALSE(fs::exists(Folder() / "Update" / "VekFile.exe"));
    EXPECT_TRUE(NothingStarted());
}

TEST_F(VersionCheckTest, ExecuteExeSaysWhetherTheCompanionStarted) {
    CLoginDlg dialog;
    SystemMessageBox::AnswerNext(IDOK);
    dialog.ExecuteExe();
    EXPECT_EQ(SystemMessageBox::LastText(), CString(L"VekFile.exe启动失败"));

    fs::create_directory(Folder() / "Update");
    WriteScript("Update/VekFile.exe", "echo > companion-ran");
    SystemMessageBox::AnswerNext(IDOK);
    dialog.ExecuteExe();
    EXPECT_EQ(SystemMessageBox::LastText(), CString(L"VekFile.exe启动成功"));
    EXPECT_TRUE(EventWait::Until([&] { return fs::exists(Folder() / "companion-ran"); }));
    EXPECT_FALSE(fs::exists(Folder() / "Update" / "VekFile.exe"));
}

}  // namespace
