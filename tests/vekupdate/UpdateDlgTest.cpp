// The updater's window in this process, against the local server's update
// site: interactive and silent, up to date, failures, hostile descriptions.
// The process's end is diverted, so each way out is seen as an exit code.
#include "CUpdateDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <atomic>

#include "CComboBox.h"
#include "CMenu.h"
#include "EventWait.h"
#include "Gbk.h"
#include "IniFile.h"
#include "TestProgramFolder.h"
#include "UpdateFiles.h"
#include "VekServerProcess.h"
#include "WinApi.h"
#include "WindowProbe.h"

namespace fs = std::filesystem;
using UpdateFiles::Read;
using UpdateFiles::Write;

namespace {

class UpdateDlgTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        // Only the first exit code is recorded while exitCode is -1, so a later exit from the
        // worker cannot overwrite the way out a test checks. Tests that expect a second exit set
        // exitCode back to -1 first.
        SetExitProcessOverride([this](UINT code) {
            if (exitCode == -1) exitCode = static_cast<int>(code);
        });
        WriteClientIni("2.0.1.531", server.DescriptionUrl());
    }
    void TearDown() override {
        // Every test must leave the worker stopped before the window goes away. Finished waits up
        // to 30 s for that.
        EXPECT_TRUE(Finished(dialog));
        // m_hWnd is null when the test already destroyed the dialog itself, or when Create failed.
        if (dialog.m_hWnd) dialog.DestroyWindow();
        // The diverting lambda captures this fixture, so it is removed before the fixture is
        // destroyed.
        SetExitProcessOverride(nullptr);
    }
    // The worker may be waiting for this thread until it ends.
    static bool Finished(const CUpdateDlg& updater) {
        // Polls IsWorking until it turns false, for at most 30000 ms. A false result means the
        // worker was still running.
        return EventWait::Until([&] { return !updater.IsWorking(); }, 30000);
    }

    fs::path Folder() const { return TestProgramFolder::Path(); }
    void WriteClientIni(const std::string& version, const std::string& address) {
        sys::IniFile ini(Folder() / "VekClient.ini");
        ini.WriteA("Info", "Ver", version);
        ini.WriteA("Web", "UpdateUrl", address);
    }
    // Returns an empty string when the Ver key is absent, so a lost key shows up as a mismatch in
    // the check.
    std::string InstalledVersion() const { return sys::IniFile(Folder() / "VekClient.ini").ReadA("Info", "Ver").value_or(""); }

    // m_bSilent has to be set before Create. In the silent tests the update starts from Create
    // with no click, and the window is not shown.
    void Open(bool silent) {
        dialog.m_bSilent = silent ? 1 : 0;
        ASSERT_TRUE(dialog.Create(CUpdateDlg::IDD));
        if (!silent) dialog.ShowWindow(SW_SHOW);
    }
    void ClickUpdate() {
        // Sends the same WM_COMMAND a real click sends: BN_CLICKED plus the button's handle.
        // SendMessage delivers it before returning.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CUpdateDlg::IDC_UPDATE, BN_CLICKED),
                           reinterpret_cast<LPARAM>(dialog.GetDlgItem(CUpdateDlg::IDC_UPDATE)->m_hWnd));
    }
    CString Text(int id) const {
        CString text;
        dialog.GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    // Polls the status text until it equals the expected one, for at most maxMs.
    bool StatusBecomes(const wchar_t* text, int maxMs = 10000) {
        return EventWait::Until([&] { return Text(CUpdateDlg::IDC_STATUS) == CString(text); }, maxMs);
    }
    // True as soon as the override recorded any exit code.
    bool Exits(int maxMs = 20000) { return EventWait::Until([&] { return exitCode != -1; }, maxMs); }

    // Version 2.0.1.600 with a file in the program folder and one in a subfolder.
    void OfferNewVersion(const std::string& runTarget) {
        // a.dll has no subfolder and lands in the program folder. b.bmp goes to Skin\Default.
        // Their contents are 40000 and 1000 generated bytes with seeds 7 and 8, so they differ
        // from each other and from the old files.
        ASSERT_TRUE(server.PutFile("a.dll", newA));
        ASSERT_TRUE(server.PutFile("skin/b.bmp", newB));
        ASSERT_TRUE(server.SetDescription("#2.0.1.600#" + server.FileUrl("a.dll") + "^#" + server.FileUrl("skin/b.bmp") +
                                          "^Skin\\Default#@" + runTarget));
    }
    void InstallOldVersion() {
        // The old contents are short readable strings, so Read comparisons tell old from new at
        // once.
        Write(Folder() / "a.dll", "old a");
        Write(Folder() / "Skin" / "Default" / "b.bmp", "old b");
    }
    // A program that leaves a mark in the program folder when it runs.
    void InstallMarkingProgram(const char* name) {
        // The script writes ran.txt into its working directory. The tests look for that file in
        // the program folder. owner_all makes the script executable.
        Write(Folder() / name, "#!/bin/sh\necho ran > ran.txt\n");
        fs::permissions(Folder() / name, fs::perms::owner_all);
    }

    VekServerProcess server;
    CUpdateDlg dialog;
    // Atomic because the exit override can also be reached from the worker thread, as the
    // killed-server test shows.
    std::atomic<int> exitCode = -1;
    const std::string newA = UpdateFiles::Bytes(40000, 7);
    const std::string newB = UpdateFiles::Bytes(1000, 8);
};

TEST_F(UpdateDlgTest, OffersTheConfiguredAddressOrTheBuiltInOne) {
    Open(false);
    // With an address configured in the ini, the combo shows that address and is disabled.
    EXPECT_EQ(Text(CUpdateDlg::IDC_ADDRESS), CString(sys::Gbk::ToWide(server.DescriptionUrl())));
    EXPECT_FALSE(dialog.GetDlgItem(CUpdateDlg::IDC_ADDRESS)->IsWindowEnabled());
    EXPECT_EQ(Text(CUpdateDlg::IDC_STATUS), CString(L"请点击更新按钮，执行更新操作。"));
    for (const int id : {CUpdateDlg::IDC_PROGRESS, CUpdateDlg::IDC_PERCENT, CUpdateDlg::IDC_SIZES})
        EXPECT_FALSE(dialog.GetDlgItem(id)->IsWindowVisible()) << id;
    // The first dialog is destroyed before the ini is rewritten, because the second dialog reads
    // the address during Create.
    dialog.DestroyWindow();

    WriteClientIni("2.0.1.531", "");
    CUpdateDlg withoutAddress;
    ASSERT_TRUE(withoutAddress.Create(CUpdateDlg::IDD));
    auto* box = static_cast<CComboBox*>(withoutAddress.GetDlgItem(CUpdateDlg::IDC_ADDRESS));
    EXPECT_TRUE(box->IsWindowEnabled());
    ASSERT_EQ(box->GetCount(), 1);
    EXPECT_EQ(box->GetCurSel(), 0);
    CString offered;
    box->GetWindowText(offered);
    // With an empty UpdateUrl, the combo is enabled and offers a single built-in address, already
    // selected.
    EXPECT_EQ(offered, CString(L"http://127.0.0.1:18080/vekweb/update.asp?action=Auto"));
    withoutAddress.DestroyWindow();
    // Opening and destroying dialogs without clicking must not end the process.
    EXPECT_EQ(exitCode, -1);
}

// Alt+Space opens the system menu; its About item opens the About box, and
// its OK closes it again.
TEST_F(UpdateDlgTest, TheSystemMenuOpensTheAboutBox) {
    Open(false);
    QStringList aboutTexts;
    // Every 20 ms the timer looks for a visible window titled 关于. It collects that window's label
    // texts and clicks its 确定 button, so the About box is read and closed while it is up.
    QTimer closeAbout;
    closeAbout.setInterval(20);
    QObject::connect(&closeAbout, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || window->windowTitle() != QString::fromWCharArray(L"关于")) continue;
            for (const QLabel* label : window->findChildren<QLabel*>()) aboutTexts << label->text();
            for (QPushButton* button : window->findChildren<QPushButton*>())
                if (button->text() == QString::fromWCharArray(L"确定")) button->click();
        }
    });
    closeAbout.start();
    // The next menu shown picks IDM_ABOUTBOX, so the Alt+Space that follows opens the system menu
    // and chooses About from it.
    CMenu::ChooseNext(CUpdateDlg::IDM_ABOUTBOX);
    WindowProbe::Key(&dialog, Qt::Key_Space, Qt::AltModifier, " ");

    ASSERT_TRUE(EventWait::Until([&] { return !aboutTexts.isEmpty(); }));
    // The menu's shown items prove that the About entry really was in the system menu, with its
    // text.
    const auto& items = CMenu::LastShown().items;
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const CMenu::ShownItem& item) {
        return item.id == CUpdateDlg::IDM_ABOUTBOX && item.text == CString(L"关于 VekUpdate(&A)...");
    }));
    EXPECT_TRUE(aboutTexts.contains(QString::fromWCharArray(L"自动更新程序 3.0"))) << aboutTexts.join("|").toStdString();
    // Checks that clicking 确定 closed the About box.
    EXPECT_TRUE(EventWait::Until([] {
        const auto windows = QApplication::topLevelWidgets();
        return std::none_of(windows.begin(), windows.end(), [](const QWidget* window) {
            return window->isVisible() && window->windowTitle() == QString::fromWCharArray(L"关于");
        });
    }));
    EXPECT_EQ(exitCode, -1);
}

TEST_F(UpdateDlgTest, InteractiveUpdatePutsTheFilesInPlaceAndStartsTheRunTarget) {
    InstallOldVersion();
    InstallMarkingProgram("RunMe");
    OfferNewVersion("RunMe");
    Open(false);
    ClickUpdate();

    // The Update button is disabled while the worker runs.
    EXPECT_TRUE(EventWait::Until([&] { return !dialog.GetDlgItem(CUpdateDlg::IDC_UPDATE)->IsWindowEnabled(); }));
    ASSERT_TRUE(Exits());
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(Text(CUpdateDlg::IDC_STATUS), CString(L"启动程序完成。"));
    EXPECT_TRUE(Read(Folder() / "a.dll") == newA);
    EXPECT_TRUE(Read(Folder() / "Skin" / "Default" / "b.bmp") == newB);
    // Each replaced file is kept under Temp, at the same relative path it had in the program
    // folder.
    EXPECT_EQ(Read(Folder() / "Temp" / "a.dll"), "old a");
    EXPECT_EQ(Read(Folder() / "Temp" / "Skin" / "Default" / "b.bmp"), "old b");
    EXPECT_EQ(InstalledVersion(), "2.0.1.600");
    // Waits, because the started program may write its mark after the exit was recorded.
    EXPECT_TRUE(EventWait::Until([&] { return fs::exists(Folder() / "ran.txt"); }));
}

TEST_F(UpdateDlgTest, SilentUpdateStaysHiddenAndStartsNothing) {
    InstallOldVersion();
    InstallMarkingProgram("RunMe");
    OfferNewVersion("RunMe");
    Open(true);
    // In silent mode the window is never shown, and the update runs without a click.
    EXPECT_FALSE(dialog.IsWindowVisible());

    ASSERT_TRUE(Exits());
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(Read(Folder() / "a.dll") == newA);
    EXPECT_TRUE(Read(Folder() / "Skin" / "Default" / "b.bmp") == newB);
    EXPECT_EQ(InstalledVersion(), "2.0.1.600");
    // Silent mode installs the files but does not start the run target.
    EXPECT_FALSE(fs::exists(Folder() / "ran.txt"));
}

// With an empty run target, each download stays beside its file as a .upg copy. The installed
// version is not raised, and the process ends only on close.
TEST_F(UpdateDlgTest, WithoutRunTargetTheDownloadsStayPending) {
    InstallOldVersion();
    Write(Folder() / "VekRun.exe", "left over");
    OfferNewVersion("");
    Open(false);
    ClickUpdate();

    // The re-enabled Update button marks the worker's end.
    ASSERT_TRUE(EventWait::Until([&] { return dialog.GetDlgItem(CUpdateDlg::IDC_UPDATE)->IsWindowEnabled(); }, 20000));
    // A VekRun.exe left in the folder is removed.
    EXPECT_TRUE(EventWait::Until([&] { return !fs::exists(Folder() / "VekRun.exe"); }));
    EXPECT_TRUE(dialog.GetDlgItem(IDCANCEL)->IsWindowEnabled());
    // The status reports the new version even though only the pending copies exist.
    EXPECT_EQ(Text(CUpdateDlg::IDC_STATUS), CString(L"更新成功,您的程序已经升级为最新版本,版本号是[2.0.1.600]。"));
    EXPECT_EQ(Read(Folder() / "a.dll"), "old a");
    EXPECT_TRUE(Read(Folder() / "a.dll.upg") == newA);
    EXPECT_EQ(InstalledVersion(), "2.0.1.531");
    EXPECT_EQ(exitCode, -1);
    dialog.SendMessage(WM_CLOSE);
    EXPECT_EQ(exitCode, 0);
}

// A run ended during its downloads leaves its copies pending, some cut
// short. The next run, updating something else, removes them unapplied.
TEST_F(UpdateDlgTest, AnEarlierRunsPendingCopiesAreRemovedNeverInstalled) {
    // The .upg files are truncated copies of their files, as a run ended mid-download would leave.
    Write(Folder() / "good.dll", "complete and working");
    Write(Folder() / "good.dll.upg", "compl");
    Write(Folder() / "Skin" / "Default" / "good.bmp", "a whole picture");
    Write(Folder() / "Skin" / "Default" / "good.bmp.upg", "a who");
    ASSERT_TRUE(server.PutFile("a.dll", newA));
    ASSERT_TRUE(server.SetDescription("#2.0.1.600#" + server.FileUrl("a.dll") + "^#@VekRun.exe"));
    Open(true);

    ASSERT_TRUE(Exits());
    EXPECT_EQ(exitCode, CUpdateDlg::EXIT_DONE);
    EXPECT_TRUE(Read(Folder() / "a.dll") == newA);
    EXPECT_EQ(Read(Folder() / "good.dll"), "complete and working");
    EXPECT_EQ(Read(Folder() / "Skin" / "Default" / "good.bmp"), "a whole picture");
    // The stale pending copies are deleted without being moved over their files.
    EXPECT_FALSE(fs::exists(Folder() / "good.dll.upg"));
    EXPECT_FALSE(fs::exists(Folder() / "Skin" / "Default" / "good.bmp.upg"));
    // Nothing was backed up for good.dll, since it was not replaced.
    EXPECT_FALSE(fs::exists(Folder() / "Temp" / "good.dll"));
}

TEST_F(UpdateDlgTest, UpToDateSaysSoTwiceAndLeaves) {
    ASSERT_TRUE(server.SetDescription("#2.0.1.531#@VekRun.exe"));
    Open(false);
    ClickUpdate();
    // The two status texts come one after the other before the exit. StatusBecomes catches each in
    // turn.
    EXPECT_TRUE(StatusBecomes(L"您的程序已经升级为最新版本,不需要升级!"));
    EXPECT_TRUE(StatusBecomes(L"您应用程序当前版本号是[2.0.1.531]。"));
    ASSERT_TRUE(Exits());
    EXPECT_EQ(exitCode, 0);
}

TEST_F(UpdateDlgTest, NoDescriptionLeavesAndAnotherAnswerWaits) {
    // An answer like this one gives the NetworkTrouble verdict, not a failure.
    ASSERT_TRUE(server.SetDescription("<html>busy</html>@"));
    Open(false);
    ClickUpdate();
    EXPECT_TRUE(StatusBecomes(L"网络有问题，过一会再试。"));
    // In that case the dialog waits with Cancel disabled instead of exiting.
    EXPECT_FALSE(dialog.GetDlgItem(IDCANCEL)->IsWindowEnabled());
    EXPECT_EQ(exitCode, -1);
    dialog.SendMessage(WM_CLOSE);  // the close box still leaves
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(Finished(dialog));
    dialog.DestroyWindow();

    // Reset so the second dialog's exit can be recorded.
    exitCode = -1;
    // This address has no file behind it, so fetching the description fails.
    WriteClientIni("2.0.1.531", server.FileUrl("nothing-there"));
    CUpdateDlg silent;
    silent.m_bSilent = 1;
    ASSERT_TRUE(silent.Create(CUpdateDlg::IDD));
    ASSERT_TRUE(Exits());
    EXPECT_EQ(exitCode, CUpdateDlg::EXIT_FAILED);
    CString status;
    silent.GetDlgItem(CUpdateDlg::IDC_STATUS)->GetWindowText(status);
    EXPECT_EQ(status, CString(L"更新失败,请检测网络是否正常!"));
    EXPECT_TRUE(Finished(silent));
    silent.DestroyWindow();
}

TEST_F(UpdateDlgTest, AFailedDownloadInstallsNothing) {
    // The second file fails once by a 404 and once by a short body. The first file downloads in
    // both rounds.
    for (const char* mode : {"404", "short"}) {
        SCOPED_TRACE(mode);
        // Each round reinstalls the old files and writes its own snapshot, so the rounds do not
        // depend on each other.
        InstallOldVersion();
        OfferNewVersion("VekRun.exe");
        ASSERT_TRUE(server.ServeFile("skin/b.bmp", mode));
        const std::string before = UpdateFiles::Listing(Folder());
        exitCode = -1;
        CUpdateDlg updater;
        updater.m_bSilent = 1;
        ASSERT_TRUE(updater.Create(CUpdateDlg::IDD));
        ASSERT_TRUE(Exits());
        EXPECT_EQ(exitCode, CUpdateDlg::EXIT_FAILED);
        CString status;
        updater.GetDlgItem(CUpdateDlg::IDC_STATUS)->GetWindowText(status);
        EXPECT_EQ(status, CString(L"更新文件失败"));
        EXPECT_TRUE(Finished(updater));
        updater.DestroyWindow();
        // The first file's pending copy is gone too; every old file is as it was.
        EXPECT_EQ(UpdateFiles::Listing(Folder()), before);
        EXPECT_EQ(InstalledVersion(), "2.0.1.531");
    }
}

// Names that would lead out of the program folder fail the update before
// anything is fetched: the first file, which would stall, is never asked for.
TEST_F(UpdateDlgTest, HostileDescriptionsWriteNothing) {
    // A folder beside the program folder, plus a link named away inside the program folder that
    // leads to it.
    const fs::path outside = Folder().string() + "-outside";
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, Folder() / "away");
    ASSERT_TRUE(server.PutFile("a.dll", newA));
    // The first file stalls, so a run that fetched anything before checking the names would not
    // exit within 10 s.
    ASSERT_TRUE(server.ServeFile("a.dll", "stall"));
    // A name no other program uses, for a file that must not appear outside.
    const std::string escaped = Folder().filename().string() + "-escaped";
    const std::string first = "#2.0.1.600#" + server.FileUrl("a.dll") + "^#";
    const std::string cases[] = {
        first + server.FileUrl(escaped) + "^/tmp#@",
        first + server.FileUrl(escaped) + "^" + outside.string() + "#@",
        first + server.FileUrl(escaped) + "^..\\..\\" + escaped + "#@",
        first + "http://h/..\\..\\" + escaped + "^#@",
        first + server.FileUrl(escaped) + "^away#@",
        first + server.FileUrl(escaped) + "^away\\deeper#@",
        first + "@..\\VekRun.exe",
        first + "@/bin/sh",
    };
    const std::string before = UpdateFiles::Listing(Folder());
    for (const std::string& description : cases) {
        SCOPED_TRACE(description);
        ASSERT_TRUE(server.SetDescription(description));
        exitCode = -1;
        CUpdateDlg updater;
        updater.m_bSilent = 1;
        ASSERT_TRUE(updater.Create(CUpdateDlg::IDD));
        // Ten seconds is enough to fail the check, but a run blocked on the stalling first file
        // would not finish in that time.
        ASSERT_TRUE(Exits(10000));
        EXPECT_TRUE(Finished(updater));
        updater.DestroyWindow();
        // Listing skips the away link, so the folder's snapshot is unchanged only if nothing was
        // written inside it.
        EXPECT_EQ(UpdateFiles::Listing(Folder()), before);
        EXPECT_TRUE(fs::is_empty(outside));
        for (const fs::path& above : {Folder().parent_path(), Folder().parent_path().parent_path()})
            EXPECT_FALSE(fs::exists(above / escaped)) << above;
    }
    fs::remove_all(outside);
}

TEST_F(UpdateDlgTest, ShowsProgressWhileDownloadingAndTheCloseBoxLeavesAtOnce) {
    InstallOldVersion();
    ASSERT_TRUE(server.PutFile("big.dat", UpdateFiles::Bytes(200000, 9)));
    ASSERT_TRUE(server.ServeFile("big.dat", "stall"));
    // The big file goes to the data subfolder, and its download stalls partway.
    ASSERT_TRUE(server.SetDescription("#2.0.1.600#" + server.FileUrl("big.dat") + "^data#@VekRun.exe"));
    Open(false);
    ClickUpdate();

    // The percentage and the sizes are shown one after the other.
    const CString sizes(L"当前下载文件大小96kb/总文件大小195kb");
    // The percentage and the sizes are set at different moments, so the wait needs both before the
    // checks read them.
    EXPECT_TRUE(EventWait::Until(
        [&] { return Text(CUpdateDlg::IDC_PERCENT) == CString(L"50%") && Text(CUpdateDlg::IDC_SIZES) == sizes; }));
    EXPECT_EQ(Text(CUpdateDlg::IDC_PERCENT), CString(L"50%"));
    EXPECT_EQ(Text(CUpdateDlg::IDC_SIZES), sizes);
    EXPECT_TRUE(dialog.GetDlgItem(CUpdateDlg::IDC_PROGRESS)->IsWindowVisible());
    // The status names the local target path, including the subfolder from the description.
    EXPECT_EQ(Text(CUpdateDlg::IDC_STATUS),
              CString(L"正在下载文件到本地目录下：" + (Folder() / "data" / "big.dat").wstring()));

    // The close box ends the process with 0 while the download is still stalled.
    dialog.SendMessage(WM_CLOSE);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(fs::exists(Folder() / "data" / "big.dat.upg"));  // the next run deletes it
    server.Kill();  // the worker's download fails now, and it leaves too
}

}  // namespace
