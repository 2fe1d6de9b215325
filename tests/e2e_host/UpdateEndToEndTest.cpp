// Updates end to end over loopback, with real processes: the client at
// version 2.0.1.531 logs in through the login window, the local server
// offers 2.0.1.600 with a new client program and a picture in a subfolder.
// The client's version check starts the updater silently beside it; the
// operator's own update (the updater's window, in this process) ends the
// client first and starts it again after.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QString>
#include <algorithm>
#include <atomic>
#include <fstream>

#include "CUpdateDlg.h"
#include "CUtility.h"
#include "EventWait.h"
#include "IniFile.h"
#include "Process.h"
#include "TestFiles.h"
#include "TestProgramFolder.h"
#include "VekClientProcess.h"
#include "VekServerProcess.h"
#include "WinApi.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class UpdateEndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        const fs::path build = qEnvironmentVariable("VEK_PROGRAM_DIR").toStdString();
        for (const char* program : {"VekClient", "VekUpdate"}) fs::copy_file(build / program, Folder() / program);
        oldClient = TestFiles::Contents(Folder() / "VekClient");
        // Bytes after the end of a program change its checksum, not what it does.
        newClient = oldClient + "\nversion 2.0.1.600\n";
        sys::IniFile ini(Folder() / "VekClient.ini");
        ini.WriteA("Info", "Ver", "2.0.1.531");
        ini.WriteA("Web", "UpdateUrl", server.DescriptionUrl());
        ini.WriteA("User", "AutoLogin", "1");
        RememberLogin(1001, "1234");
        ASSERT_TRUE(server.PutFile("VekClient", newClient));
        ASSERT_TRUE(server.PutFile("skin/note.bmp", newPicture));
    }
    void TearDown() override {
        for (const pid_t client : sys::Process::FindByPath(Folder() / "VekClient")) sys::Process::End(client);
        for (const pid_t updater : sys::Process::FindByPath(Folder() / "VekUpdate")) sys::Process::End(updater);
    }

    static fs::path Folder() { return TestProgramFolder::Path(); }
    static std::string InstalledVersion() {
        return sys::IniFile(Folder() / "VekClient.ini").ReadA("Info", "Ver").value_or("");
    }
    // The login window finds the password remembered and logs in by itself.
    static void RememberLogin(int userId, const char* password) {
        std::string stored = password;
        CUtility::Instance()->EncryptString(stored.data());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((Folder() / "login.db").c_str(), &db), SQLITE_OK);
        const std::string sql = "CREATE TABLE [users]([userid] INTEGER NOT NULL PRIMARY KEY, [pwd] LONGCHAR);"
                                "INSERT INTO users VALUES(" + std::to_string(userId) + ", '" + stored + "');";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    void OfferNewVersion(const std::string& runTarget) {
        ASSERT_TRUE(server.SetDescription("#2.0.1.600#" + server.FileUrl("VekClient") + "^#" +
                                          server.FileUrl("skin/note.bmp") + "^Skin\\Default#@" + runTarget));
    }
    QStringList As1001() const { return {"--port", QString::number(server.TcpPort()), "--user", "1001"}; }
    bool Online(int userId, bool online = true) {
        return EventWait::Until([&] {
            const auto users = server.Online();
            return (std::find(users.begin(), users.end(), userId) != users.end()) == online;
        }, 30000);
    }
    void ExpectNewVersionInPlace() {
        EXPECT_EQ(InstalledVersion(), "2.0.1.600");
        EXPECT_TRUE(TestFiles::Contents(Folder() / "VekClient") == newClient);
        EXPECT_TRUE(TestFiles::Contents(Folder() / "Skin" / "Default" / "note.bmp") == newPicture);
        EXPECT_TRUE(TestFiles::Contents(Folder() / "Temp" / "VekClient") == oldClient);
        EXPECT_EQ(fs::status(Folder() / "VekClient").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    }

    VekServerProcess server;
    std::string oldClient;
    std::string newClient;
    const std::string newPicture = "BM picture of 2.0.1.600";
};

TEST_F(UpdateEndToEndTest, TheLoginStartsTheUpdaterSilentlyBesideTheRunningClient) {
    OfferNewVersion("VekClient");
    VekClientProcess client;
    ASSERT_TRUE(client.Start(As1001(), "", QString::fromStdString((Folder() / "VekClient").string())));
    ASSERT_TRUE(Online(1001)) << client.Output();

    ASSERT_TRUE(EventWait::Until([] { return InstalledVersion() == "2.0.1.600"; }, 60000));
    ExpectNewVersionInPlace();
    EXPECT_TRUE(EventWait::Until([] { return sys::Process::FindByPath(Folder() / "VekUpdate").empty(); }, 10000));
    // Silent: the client was not ended (it runs on from its old file, now the
    // backup), and no second one was started.
    EXPECT_EQ(client.WaitForExit(500), -1);
    EXPECT_EQ(sys::Process::FindByPath(Folder() / "Temp" / "VekClient").size(), 1u);
    EXPECT_TRUE(sys::Process::FindByPath(Folder() / "VekClient").empty());
    EXPECT_TRUE(Online(1001));
}

TEST_F(UpdateEndToEndTest, TheOperatorsUpdateEndsTheClientAndStartsItAgain) {
    // The run target starts the client as the operator's desktop would.
    WriteFile(Folder() / "RunClient", "#!/bin/sh\nexec ./VekClient --port " + std::to_string(server.TcpPort()) +
                                          " --user 1001\n");
    fs::permissions(Folder() / "RunClient", fs::perms::owner_all);
    // Up to date for the login's own check; the operator's update comes after.
    ASSERT_TRUE(server.SetDescription("#2.0.1.531#@"));
    VekClientProcess client;
    ASSERT_TRUE(client.Start(As1001(), "", QString::fromStdString((Folder() / "VekClient").string())));
    ASSERT_TRUE(Online(1001)) << client.Output();
    const std::vector<pid_t> before = sys::Process::FindByPath(Folder() / "VekClient");
    ASSERT_EQ(before.size(), 1u);

    OfferNewVersion("RunClient");
    std::atomic<int> exitCode = -1;
    SetExitProcessOverride([&](UINT code) {
        if (exitCode == -1) exitCode = static_cast<int>(code);
    });
    CUpdateDlg updater;
    ASSERT_TRUE(updater.Create(CUpdateDlg::IDD));
    updater.SendMessage(WM_COMMAND, MAKEWPARAM(CUpdateDlg::IDC_UPDATE, BN_CLICKED), 0);

    EXPECT_FALSE(sys::Process::IsAlive(before.front()));  // ended before the worker started
    EXPECT_TRUE(EventWait::Until([&] { return exitCode != -1; }, 30000));
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(EventWait::Until([&] { return !updater.IsWorking(); }));
    updater.DestroyWindow();
    SetExitProcessOverride(nullptr);

    ExpectNewVersionInPlace();
    ASSERT_TRUE(EventWait::Until([&] {
        const std::vector<pid_t> now = sys::Process::FindByPath(Folder() / "VekClient");
        return now.size() == 1 && now != before;
    }, 10000));
    EXPECT_TRUE(Online(1001));
}

}  // namespace
